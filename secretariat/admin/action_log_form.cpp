#include "secretariat/admin/action_log_form.h"

#include "kit/log/company_log.h"
#include "masterdata/lists/list_definitions.h"

namespace kavon::secretariat {

namespace {

// What both editions show: a company log of `kavon_carbar_control` under
// its own form name, the user's serial kept out of sight and nothing
// purged.
kit::log_screen_decl log_of_company(const QString& form_name, const QString& caption)
{
    kit::log_screen_decl d = kit::company_log_decl(QStringLiteral("kavon_carbar_control"), caption);
    d.form_name = form_name;
    for (kit::log_column& c : d.columns)
        if (c.field == QLatin1String("serial")) {
            c.twips = 3200;
            c.hidden = true;
        }
    d.purge = kit::log_purge::none;
    return d;
}

} // namespace

const kit::log_screen_decl& action_log_screen()
{
    static const kit::log_screen_decl decl =
        log_of_company(QStringLiteral("kavon_auto_carbar_control"), QStringLiteral("كنترل كاربران & اتوماسيون اداري"));
    return decl;
}

const kit::log_screen_decl& secretariat_log_screen()
{
    static const kit::log_screen_decl decl = [] {
        kit::log_screen_decl d =
            log_of_company(QStringLiteral("kavon_carbar_control"), QStringLiteral("كنترل كاربران & کاونخانه"));
        d.purge = kit::log_purge::range;
        d.purge_text = QStringLiteral("كليه اطلاعات در كنترل كاربران از تاريخ ");
        d.purge_right = secretariat_log_right;
        d.purge_in_system_log = true;
        return d;
    }();
    return decl;
}

void register_action_log_form()
{
    kit::register_log_screen(action_log_screen(), action_log_right, masterdata::opener_refusal());
    kit::register_log_screen(secretariat_log_screen(), secretariat_log_right, masterdata::opener_refusal());
}

} // namespace kavon::secretariat
