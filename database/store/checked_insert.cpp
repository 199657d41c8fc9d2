/*
 * Inserts rows into a declared table only after every row has passed its checks: column count,
 * each value against its column's declaration, then the codes that name other registers. Any
 * refusal is thrown before the first INSERT runs. No transaction is opened here, so undoing the
 * earlier rows when a later INSERT fails is up to the caller's transaction.
 */
#include "database/store/checked_insert.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/schema.h"
#include "database/store/stored_codes.h"
#include "database/store/typed_value.h"

#include <map>

namespace kavon::store {

void insert_checked(connection& conn, const QString& table_name, const QStringList& columns,
                    const std::vector<QVariantList>& rows)
{
    const table_def* table = schema::year().find(table_name);
    if (!table)
        throw db_error(-1, QStringLiteral("insert_checked"), QStringLiteral("no declared table %1").arg(table_name));
    std::vector<const column_def*> declared;
    QStringList names, marks;
    for (const QString& c : columns) {
        const column_def* d = table->column(c);
        if (!d)
            throw db_error(-1, QStringLiteral("insert_checked"), QStringLiteral("no column %1.%2").arg(table->name, c));
        declared.push_back(d);
        // The declared spelling goes into the SQL, not the caller's; the order stays the caller's,
        // since row values are bound by position.
        names << d->name;
        marks << QStringLiteral("?");
    }
    for (const QVariantList& row : rows) {
        if (row.size() != columns.size())
            throw db_error(-1, QStringLiteral("insert_checked"),
                           QStringLiteral("a row of %1 values for %2 columns").arg(row.size()).arg(columns.size()));
        for (qsizetype i = 0; i < row.size(); ++i)
            if (value_fault_of(*declared[size_t(i)], row.at(i)) != value_fault::none)
                throw db_error(refused_value_error, QStringLiteral("insert_checked"),
                               QStringLiteral("%1.%2").arg(table->name, declared[size_t(i)]->name));
    }
    // An empty list still has its table and column names checked above.
    if (rows.empty())
        return;
    // The codes of other registers the rows name still stand, each
    // company's looked up for it (a table without a company column: the
    // first row's company, none).
    qsizetype company_at = -1;
    for (qsizetype i = 0; i < names.size() && company_at < 0; ++i)
        if (names.at(i).compare(QLatin1String("company"), Qt::CaseInsensitive) == 0)
            company_at = i;
    std::map<short, row_codes> codes;
    for (const QVariantList& row : rows) {
        const short company = company_at < 0 ? short(0) : short(row.at(company_at).toInt());
        auto it = codes.find(company);
        // Rows of companies 1, 2, 1 make two entries, so missing() is called twice, not three
        // times.
        if (it == codes.end())
            it = codes.emplace(company, row_codes(table->name, names)).first;
        // Which columns hold codes depends on the table and column names, the same for all rows,
        // so one answer settles it.
        if (it->second.none())
            break;
        it->second.add(row);
    }
    for (auto& [company, of_company] : codes)
        if (const std::optional<written_code> gone = of_company.missing(conn, company))
            refuse_code("insert_checked", *gone);
    // Prepared once and run per row; two columns give VALUES (?, ?).
    statement insert = conn.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table->name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const QVariantList& row : rows)
        insert.exec(row);
}

} // namespace kavon::store
