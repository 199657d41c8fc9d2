#include "database/routines/tables_status.h"

#include "database/connection.h"
#include "database/dialect.h"

namespace kavon::routines {

namespace {
struct named {
    status_table table;
    const char* name;
};
const named names[] = {
    {status_table::stock, "stock"},
    {status_table::stock_part, "stock_part"},
    {status_table::file_person, "file_person"},
    {status_table::center, "center"},
    {status_table::projeh, "projeh"},
    {status_table::hasab_moein, "hasab_moein"},
    {status_table::hasab_taf, "hasab_taf"},
};
} // namespace

QString status_table_name(status_table table)
{
    for (const named& n : names)
        if (n.table == table)
            return QString::fromLatin1(n.name);
    return {};
}

status_table parse_status_table(const QString& name, bool* ok)
{
    const QString key = name.trimmed();
    for (const named& n : names)
        if (key.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return n.table;
        }
    if (ok)
        *ok = false;
    return status_table::stock;
}

void update_tables_status(connection& conn, status_table table, int company)
{
    // One server read, so every client stamps on the same clock.
    const QString now = conn.scalar(conn.sql().server_now_sql()).toString();
    conn.sql().upsert(conn, QStringLiteral("tables_status"),
                      {{QStringLiteral("table_name"), status_table_name(table)}, {QStringLiteral("company"), company}},
                      {{QStringLiteral("date_time"), now}});
}

} // namespace kavon::routines
