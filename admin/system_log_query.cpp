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

const kit::log_screen_decl& system_log_screen()
{
    static const kit::log_screen_decl decl = [] {
        kit::log_screen_decl d;
        d.form_name = QStringLiteral("carbar_control");
        d.caption = QStringLiteral("كنترل كاربران & امكانات");
        d.table = QStringLiteral("carbar_control");
        d.columns = {{QStringLiteral("farsi_saz"), QStringLiteral("فارسي ساز")},
                     {QStringLiteral("attach"), QStringLiteral("توضيح")},
                     {QStringLiteral("amal"), QStringLiteral("نوع عمل")},
                     {QStringLiteral("serial"), QStringLiteral("serial"), 0, true},
                     {QStringLiteral("name"), QStringLiteral("نام كاربر")},
                     {QStringLiteral("datetime"), QStringLiteral("تاريخ / ساعت")},
                     {QStringLiteral("computer_name"), QStringLiteral("نام کامپيوتر")},
                     {QStringLiteral("computer_ip"), QStringLiteral("آي پي کامپيوتر")}};
        // Rows of one moment in a steady order, so that pages meet exactly.
        d.tie_order = {QStringLiteral("serial"), QStringLiteral("amal"), QStringLiteral("farsi_saz"),
                       QStringLiteral("computer_name"), QStringLiteral("attach")};
        d.company_confined = false;
        d.purge = kit::log_purge::inert;
        return d;
    }();
    return decl;
}

store::declared_query system_log_query(connection& conn, const log_filter& filter)
{
    return kit::log_query(conn, system_log_screen(), filter, 0);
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
    static const QStringList columns = system_log_screen().fields();
    return columns;
}

} // namespace kavon::admin
