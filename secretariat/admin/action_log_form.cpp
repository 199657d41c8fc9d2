#include "secretariat/admin/action_log_form.h"

#include "access/user_rights.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

namespace {

// What both editions show: the log's columns and their order.
kit::log_screen_decl log_of_company(const QString& form_name, const QString& caption)
{
    kit::log_screen_decl d;
    d.form_name = form_name;
    d.caption = caption;
    d.table = QStringLiteral("kavon_carbar_control");
    d.columns = {{QStringLiteral("attach"), QStringLiteral("توضيح"), 9022},
                 {QStringLiteral("amal"), QStringLiteral("نوع عمل"), 2143},
                 {QStringLiteral("serial"), QStringLiteral("serial"), 3200, true},
                 {QStringLiteral("name"), QStringLiteral("نام كاربر"), 3889},
                 {QStringLiteral("datetime"), QStringLiteral("تاريخ / ساعت"), 3678}};
    d.tie_order = {QStringLiteral("serial"), QStringLiteral("amal"), QStringLiteral("attach")};
    d.company_confined = true;
    d.purge = kit::log_purge::none;
    d.width = 1290;   // every column of the grid in view
    return d;
}

void register_edition(const kit::log_screen_decl& decl, const QString& right)
{
    form_registry::instance().add(decl.form_name, [&decl, right](const form_args&) -> QWidget* {
        if (!has_right(right)) {
            msg_box(masterdata::opener_refusal());
            return nullptr;
        }
        auto* screen = new kit::log_screen(decl, current_login());
        kit::mark_child_screen(screen);
        return screen;
    });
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
    register_edition(action_log_screen(), action_log_right);
    register_edition(secretariat_log_screen(), secretariat_log_right);
}

} // namespace kavon::secretariat
