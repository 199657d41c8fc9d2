#include "database/routines/tables_status.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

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

const QString stamp_format = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime parse_status_stamp(const QVariant& value)
{
    QDateTime moment;
    if (value.typeId() == QMetaType::QDateTime) {
        moment = value.toDateTime();
    } else {
        const QString text = value.toString().trimmed();
        moment = QDateTime::fromString(text, stamp_format);
        if (!moment.isValid())
            moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (!moment.isValid())
            moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    }
    if (!moment.isValid())
        return {};
    // The wall-clock reading as written: no time zone, no daylight jumps.
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

namespace {

void stamp_change(connection& conn, const QString& name, int company)
{
    transaction tx(conn);
    // Two clients stamping one name at once must not both read the old time.
    conn.sql().lock_scope(conn, QStringLiteral("tables_status"));
    // One server read, so every client stamps on the same clock.
    const QDateTime now = parse_status_stamp(conn.scalar(conn.sql().server_now_sql()));
    if (!now.isValid())
        throw db_error(-1, QStringLiteral("update_tables_status"), QStringLiteral("the server's time could not be read"));

    QDateTime latest;
    bool found = false;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT date_time FROM tables_status WHERE table_name = ? AND company = ?"),
                            {name, company});
    while (q.next()) {
        found = true;
        const QDateTime t = parse_status_stamp(q.value(0));
        if (t.isValid() && (!latest.isValid() || t > latest))
            latest = t;
    }
    // The server's clock counts in whole seconds: a second change within the
    // same second, or after the clock was set back, moves the time one second
    // past the last one, so a screen comparing times never misses a change.
    QDateTime stamp = now;
    if (latest.isValid() && stamp <= latest)
        stamp = latest.addSecs(1);
    const QString text = stamp.toString(stamp_format);
    if (found)
        conn.exec(QStringLiteral("UPDATE tables_status SET date_time = ? WHERE table_name = ? AND company = ?"),
                  {text, name, company});
    else
        conn.exec(QStringLiteral("INSERT INTO tables_status (table_name, company, date_time) VALUES (?, ?, ?)"),
                  {name, company, text});
    tx.commit();
}

} // namespace

void update_tables_status(connection& conn, status_table table, int company)
{
    stamp_change(conn, status_table_name(table), company);
}

QString base_list_status_name(const QString& store, int code)
{
    static const QStringList stores{QStringLiteral("list_group"), QStringLiteral("list_desc"),
                                    QStringLiteral("stock_in_out")};
    if (!stores.contains(store))
        throw db_error(-1, QStringLiteral("update_tables_status"), QStringLiteral("no base list is kept in \"%1\"").arg(store));
    return store + QLatin1Char('_') + QString::number(code);
}

void update_base_list_status(connection& conn, const QString& store, int code, int company)
{
    stamp_change(conn, base_list_status_name(store, code), company);
}

} // namespace kavon::routines
