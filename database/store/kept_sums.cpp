#include "database/store/kept_sums.h"

#include <QHash>

#include "database/connection.h"

namespace kavon::store {

namespace {

QString key_list(const kept_sums& sums) { return sums.keys.join(QStringLiteral(", ")); }

// The statement that adds one combination's amount and count to its sum
// row, made when it has none.
QString add_sql(const kept_sums& sums, const QString& source)
{
    return QStringLiteral("INSERT INTO %1 (%2, %3, %4) %5 ON CONFLICT (%2) DO UPDATE SET %3 = %1.%3 + excluded.%3,"
                          " %4 = %1.%4 + excluded.%4")
        .arg(sums.table, key_list(sums), sums.summed, sums.count, source);
}

void drop_empty(connection& conn, const kept_sums& sums, short company)
{
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0").arg(sums.table, sums.keys.first(), sums.count),
              {company});
}

} // namespace

void sum_changes::add(const QVariantList& key, qint64 amount, qint64 count)
{
    QString text;
    for (const QVariant& v : key) {
        text += v.toString();
        text += QChar(0x1f);
    }
    const auto it = at_.constFind(text);
    if (it == at_.cend()) {
        at_.insert(text, changes_.size());
        changes_.push_back({key, amount, count});
        return;
    }
    changes_[*it].amount += amount;
    changes_[*it].count += count;
}

void change_sums(connection& conn, const kept_sums& sums, const std::vector<sum_change>& changes)
{
    if (changes.empty())
        return;
    QStringList marks;
    for (int i = 0; i < sums.keys.size() + 2; ++i)
        marks << QStringLiteral("?");
    const QString sql =
        add_sql(sums, QStringLiteral("VALUES (%1)").arg(marks.join(QStringLiteral(", "))));
    QList<short> companies;
    for (const sum_change& c : changes) {
        QVariantList v = c.key;
        v << c.amount << c.count;
        conn.exec(sql, v);
        const short company = short(c.key.value(0).toInt());
        if (c.count < 0 && !companies.contains(company))
            companies << company;
    }
    for (const short company : companies)
        drop_empty(conn, sums, company);
}

void add_rows_to_sums(connection& conn, const kept_sums& sums, const QString& where, const QVariantList& values,
                      int sign)
{
    const QString s = sign < 0 ? QStringLiteral("-") : QString();
    // "WHERE" stands before ON CONFLICT so that the engines read the upsert
    // of a SELECT alike.
    if (sums.owner.isEmpty())
        conn.exec(add_sql(sums, QStringLiteral("SELECT %1, %2SUM(%3), %2COUNT(*) FROM %4 WHERE (%5) AND %3 <> 0 GROUP BY %1")
                                    .arg(key_list(sums), s, sums.summed, sums.rows, where)),
                  values);
    else {
        QStringList keys, groups, match;
        for (qsizetype i = 0; i < sums.keys.size(); ++i) {
            keys << sums.key_values.value(sums.keys[i], QStringLiteral("r.") + sums.keys[i]);
            groups << QString::number(i + 1);
        }
        for (const QString& c : sums.owner_match)
            match << QStringLiteral("o.%1 = r.%1").arg(c);
        conn.exec(add_sql(sums, QStringLiteral("SELECT %1, %2SUM(r.%3), %2COUNT(*) FROM %4 r JOIN %5 o ON %6"
                                               " WHERE (%7) AND (%8) AND r.%3 <> 0 GROUP BY %9")
                                    .arg(keys.join(QStringLiteral(", ")), s, sums.summed, sums.rows, sums.owner,
                                         match.join(QStringLiteral(" AND ")), where, sums.owner_holds,
                                         groups.join(QStringLiteral(", ")))),
                  values);
    }
    if (sign < 0)
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(sums.table, sums.count));
}

void clear_sums(connection& conn, const kept_sums& sums, const QString& where, const QVariantList& values)
{
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(sums.table, where), values);
}

void read_sums_again(connection& conn, const kept_sums& sums, short company)
{
    const QString by_company = QStringLiteral("%1 = ?").arg(sums.keys.first());
    clear_sums(conn, sums, by_company, {company});
    add_rows_to_sums(conn, sums, sums.owner.isEmpty() ? by_company : QStringLiteral("r.") + by_company, {company});
}

void owners_changed(connection& conn, const kept_sums& sums, const QString& owners, const QVariantList& values,
                    const std::function<void()>& change)
{
    add_rows_to_sums(conn, sums, owners, values, -1);
    change();
    add_rows_to_sums(conn, sums, owners, values);
}

} // namespace kavon::store
