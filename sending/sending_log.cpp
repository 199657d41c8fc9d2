#include "sending/sending_log.h"

#include "database/connection.h"
#include "database/module_log.h"
#include "database/schema.h"
#include "database/store/log_rows.h"
#include "database/store/logged_write.h"
#include "services/data/persian_date.h"

namespace kavon::sending {

namespace {

QString lock_of(const store::login& who, const QString& table)
{
    return QStringLiteral("sending_log:%1:%2").arg(table.toLower()).arg(who.company);
}

} // namespace

store::declared_query sending_log_query(connection& conn, const QString& table, short company,
                                        const QStringList& columns, const log_filter& filter)
{
    store::declared_query query(conn, table);
    query.select(columns);
    query.equal(QStringLiteral("company"), company);
    keep_days(query, QStringLiteral("datetime"), filter.from, filter.to);
    if (filter.serial)
        query.equal(QStringLiteral("serial"), *filter.serial);
    // Rows of one moment in a steady order, so that pages meet exactly.
    for (const char* column : {"datetime", "serial", "attach"})
        query.order_by(QString::fromLatin1(column));
    return query;
}

void purge_sending_log(const store::login& who, const QString& table, bool purge_row)
{
    store::write_log row;
    row.text = purge_row_text;
    row.table = table;
    store::logged_write(
        who, lock_of(who, table),
        [&who, &table](connection& conn) {
            conn.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(schema::year().table(table).name),
                      {who.company});
        },
        purge_row ? std::optional<store::write_log>(row) : std::nullopt);
}

void write_send_log(const store::login& who, const QString& table, const QString& stamp,
                    const std::vector<log_entry>& rows)
{
    store::logged_write(who, lock_of(who, table), [&](connection&) {
        for (const log_entry& e : rows)
            store::add_log_row(who, table, e.amal, e.attach, stamp);
    });
}

} // namespace kavon::sending
