#include "admin/system_log_query.h"

#include <QCalendar>
#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

#include "database/connection.h"

namespace kavon::admin {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool is_date(const QString& t)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    return form.match(t).hasMatch();
}

} // namespace

QString day_after(const QString& persian_date)
{
    const QString t = persian_date.trimmed();
    if (!is_date(t))
        return {};
    const QCalendar jalali(QCalendar::System::Jalali);
    const QDate d = jalali.dateFromParts(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
    if (!d.isValid())
        return {};
    const QDate next = d.addDays(1);
    return QStringLiteral("%1/%2/%3")
        .arg(next.year(jalali), 4, 10, QLatin1Char('0'))
        .arg(next.month(jalali), 2, 10, QLatin1Char('0'))
        .arg(next.day(jalali), 2, 10, QLatin1Char('0'));
}

std::vector<log_line> read_system_log(connection& conn, const log_filter& filter)
{
    QStringList where;
    QVariantList params;
    const QString from = filter.from.trimmed();
    const QString to = filter.to.trimmed();
    if (is_date(from)) {
        where << QStringLiteral("datetime >= ?");
        params << from;
    }
    if (is_date(to)) {
        const QString after = day_after(to);
        if (after.isEmpty())
            return {};
        where << QStringLiteral("datetime < ?");
        params << after;
    }
    if (filter.serial) {
        where << QStringLiteral("serial = ?");
        params << *filter.serial;
    }
    QString sql = QStringLiteral("SELECT farsi_saz, attach, amal, serial, name, datetime, computer_name, computer_ip "
                                 "FROM carbar_control");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY datetime");
    std::vector<log_line> out;
    for (const QVariantList& r : conn.rows(sql, params))
        out.push_back({text(r[0]), text(r[1]), text(r[2]), r[3].toInt(), text(r[4]), text(r[5]), text(r[6]),
                       text(r[7])});
    return out;
}

} // namespace kavon::admin
