#include "viewers/dashboard/treasury_reads.h"

#include <QHash>
#include <algorithm>
#include <QVariantList>

#include "database/connection.h"
#include "database/store/bound_conditions.h"
#include "kit/fields/field_order.h"

namespace kavon::viewers::dashboard {

std::vector<treasury_document> treasury_documents(connection& conn, short company, const treasury_filter& filter,
                                                  const party_name_of& name_of)
{
    // A kind is a quarter of the documents and the list most of what is
    // left: the kind is an expression, so that the table is read whole
    // rather than walked along an index.
    store::bound_conditions where;
    where.any_of(QStringLiteral("COALESCE(s.no_sanad, 0)"), filter.kinds)
        .any_of(QStringLiteral("s.situation"), filter.situations)
        .equal(QStringLiteral("s.vosol"), filter.vosol);
    const QString sql = QStringLiteral("SELECT s.serial, s.money_res, s.money_pay, s.resead_date, s.person FROM nagad_sanad s "
                                       "WHERE s.company = ? AND s.batel = 0 AND s.final = '1'") +
                        where.sql;
    // The names and the order are put on here: a list may hold a good part
    // of the documents, and a join and a sort of them in the statement cost
    // more than a lookup in the names read once and a sort in memory.
    QHash<QString, QString> named;
    auto out = kit::made_of(conn.rows(sql, QVariantList{company} + where.params), [&](const QVariantList& r) {
        const QString person = r[4].toString();
        auto name = named.constFind(person);
        if (name == named.cend())
            name = named.insert(person, name_of(person));
        return treasury_document{r[0].toLongLong(), r[1].toLongLong(), r[2].toLongLong(), r[3].toString(), *name};
    });
    std::stable_sort(out.begin(), out.end(),
                     [](const treasury_document& a, const treasury_document& b) { return a.serial > b.serial; });
    return out;
}

std::vector<bank_balance> treasury_banks(connection& conn, short company)
{
    const auto rows = conn.rows(QStringLiteral("SELECT serial, bank, shoab, num_hasab, first_inventory "
                                               "FROM nagad_bank WHERE company = ? ORDER BY serial"),
                                {company});
    return kit::made_of(rows, [](const QVariantList& r) {
        const QStringList name{r[1].toString().trimmed(), r[2].toString().trimmed(), r[3].toString().trimmed()};
        return bank_balance{r[0].toLongLong(), name.join(u','), r[4].toLongLong()};
    });
}

std::map<qint64, bank_movement> bank_movements(connection& conn, short company, const QString& up_to)
{
    // Nearly every document is dated before the cut-off: the date is
    // compared as an expression so that the table is read whole rather than
    // through the date index. Only the documents that move money are
    // grouped; a bank with none keeps its opening balance.
    std::map<qint64, bank_movement> out;
    const auto rows = conn.rows(
        QStringLiteral("SELECT bank, "
                       "SUM(CASE WHEN no_sanad = 1 OR (no_sanad = 3 AND vosol = 1) THEN money_res ELSE 0 END), "
                       "SUM(CASE WHEN no_sanad = 2 OR (no_sanad = 4 AND vosol = 1) THEN money_pay ELSE 0 END) "
                       "FROM nagad_sanad WHERE company = ? AND batel = 0 AND final = '1' AND COALESCE(date, '') <= ? "
                       "AND (no_sanad = 1 OR no_sanad = 2 OR ((no_sanad = 3 OR no_sanad = 4) AND vosol = 1)) "
                       "GROUP BY bank"),
        {company, up_to});
    for (const QVariantList& r : rows)
        out[r[0].toLongLong()] = {r[1].toLongLong(), r[2].toLongLong()};
    return out;
}

} // namespace kavon::viewers::dashboard
