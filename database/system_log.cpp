#include "database/system_log.h"

#include <QCalendar>
#include <QDateTime>

#include "database/connection.h"
#include "database/dialect.h"

namespace kavon::companies {

QString server_stamp(connection& conn)
{
    const QString now = conn.scalar(conn.sql().server_now_sql()).toString().left(19);
    const QDateTime at = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        throw db_error(-42, QStringLiteral("server_stamp"), QStringLiteral("unreadable server time: %1").arg(now));
    const QCalendar jalali(QCalendar::System::Jalali);
    const QDate d = at.date();
    return QStringLiteral("%1/%2/%3  %4 ")
        .arg(d.year(jalali), 4, 10, QLatin1Char('0'))
        .arg(d.month(jalali), 2, 10, QLatin1Char('0'))
        .arg(d.day(jalali), 2, 10, QLatin1Char('0'))
        .arg(at.time().toString(QStringLiteral("HH:mm:ss")));
}

void write_log_row(connection& conn, const log_actor& actor, const QString& amal, const QString& attach)
{
    conn.exec(QStringLiteral("INSERT INTO carbar_control (datetime, serial, name, amal, attach, company) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {server_stamp(conn), actor.serial, actor.name, amal, attach.left(500), actor.company});
}

} // namespace kavon::companies
