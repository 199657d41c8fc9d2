#include "secretariat/admin/action_log_form.h"

#include "access/user_rights.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

const kit::log_screen_decl& action_log_screen()
{
    static const kit::log_screen_decl decl = [] {
        kit::log_screen_decl d;
        d.form_name = QStringLiteral("kavon_auto_carbar_control");
        d.caption = QStringLiteral("كنترل كاربران & اتوماسيون اداري");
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
    }();
    return decl;
}

void register_action_log_form()
{
    form_registry::instance().add(action_log_screen().form_name, [](const form_args&) -> QWidget* {
        if (!has_right(action_log_right)) {
            msg_box(masterdata::opener_refusal());
            return nullptr;
        }
        auto* screen = new kit::log_screen(action_log_screen(), current_login());
        kit::mark_child_screen(screen);
        return screen;
    });
}

} // namespace kavon::secretariat
