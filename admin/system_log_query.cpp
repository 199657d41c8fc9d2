#include "admin/system_log_query.h"

#include <QStringList>
#include <QVariantList>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "services/data/persian_date.h"

namespace kavon::admin {

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

QString day_after(const QString& persian_date) { return persian_day_after(persian_date); }

store::declared_query system_log_query(connection& conn, const log_filter& filter)
{
    store::declared_query query(conn, QStringLiteral("carbar_control"));
    query.select(log_columns());
    keep_days(query, QStringLiteral("datetime"), filter.from, filter.to);
    if (filter.serial)
        query.equal(QStringLiteral("serial"), *filter.serial);
    // Rows of one moment in a steady order, so that pages meet exactly.
    for (const char* column : {"datetime", "serial", "amal", "farsi_saz", "computer_name", "attach"})
        query.order_by(QString::fromLatin1(column));
    return query;
}

std::vector<log_line> read_system_log(connection& conn, const log_filter& filter)
{
    const routines::record_set rows = system_log_query(conn, filter).rows();
    std::vector<log_line> out;
    for (const QVariantList& r : rows.rows())
        out.push_back({text(r[0]), text(r[1]), text(r[2]), r[3].toInt(), text(r[4]), text(r[5]), text(r[6]),
                       text(r[7])});
    return out;
}

const QStringList& log_columns()
{
    static const QStringList columns{QStringLiteral("farsi_saz"), QStringLiteral("attach"), QStringLiteral("amal"),
                                     QStringLiteral("serial"),    QStringLiteral("name"),   QStringLiteral("datetime"),
                                     QStringLiteral("computer_name"), QStringLiteral("computer_ip")};
    return columns;
}

} // namespace kavon::admin
