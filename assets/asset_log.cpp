#include "assets/asset_log.h"

#include "access/user_rights.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "services/reports/print_registry.h"
#include "services/login_state.h"
#include "services/ui/messages.h"

namespace kavon::assets {

const kit::log_screen_decl& asset_log_screen()
{
    static const kit::log_screen_decl decl = [] {
        kit::log_screen_decl d;
        d.form_name = QStringLiteral("amval_carbar_control");
        d.caption = QStringLiteral("كنترل كاربران & اموال");
        d.table = QStringLiteral("amval_carbar_control");
        d.columns = {{QStringLiteral("attach"), QStringLiteral("توضيح"), 9022},
                     {QStringLiteral("amal"), QStringLiteral("نوع عمل"), 2143},
                     {QStringLiteral("serial"), QStringLiteral("serial"), 1200},
                     {QStringLiteral("name"), QStringLiteral("نام كاربر"), 3889},
                     {QStringLiteral("datetime"), QStringLiteral("تاريخ / ساعت"), 3678}};
        d.tie_order = {QStringLiteral("serial"), QStringLiteral("amal"), QStringLiteral("attach")};
        d.company_confined = true;
        d.purge = kit::log_purge::inert;
        d.width = 1290;
        return d;
    }();
    return decl;
}

const kit::log_print_form& asset_log_print()
{
    static const kit::log_print_form form{QStringLiteral("amval_CARBAR_CONTROL_REP"),
                                          QStringLiteral("كنترل كاربران اموال و دارايي")};
    return form;
}

void register_asset_log_form()
{
    print_form_registry::instance().add_for<const kit::log_screen>(
        asset_log_print().name, [](const kit::log_screen& screen, const report_context& context) {
            return kit::show_log_print(screen, context, asset_log_print());
        });
    form_registry::instance().add(asset_log_screen().form_name, [](const form_args&) -> QWidget* {
        if (!has_right(asset_log_rights::open)) {
            msg_box(masterdata::opener_refusal());
            return nullptr;
        }
        auto* screen = new kit::log_screen(asset_log_screen(), current_login());
        kit::mark_child_screen(screen);
        return screen;
    });
}

} // namespace kavon::assets
