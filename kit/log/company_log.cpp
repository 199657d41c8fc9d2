/*
 * Declares a company log screen and registers it together with its print form. The table name
 * becomes the form name, which is the key the screen opens under, while the print form is
 * registered under its own name. Registration only stores closures; screens and prints are made
 * when they are asked for.
 */
#include "kit/log/company_log.h"

#include "access/user_rights.h"
#include "kit/opener.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/ui/messages.h"

namespace kavon::kit {

log_screen_decl company_log_decl(const QString& table, const QString& caption)
{
    log_screen_decl d;
    d.form_name = table;
    d.caption = caption;
    d.table = table;
    d.columns = {{QStringLiteral("attach"), QStringLiteral("توضيح"), 9022},
                 {QStringLiteral("amal"), QStringLiteral("نوع عمل"), 2143},
                 {QStringLiteral("serial"), QStringLiteral("serial"), 1200},
                 {QStringLiteral("name"), QStringLiteral("نام كاربر"), 3889},
                 {QStringLiteral("datetime"), QStringLiteral("تاريخ / ساعت"), 3678}};
    d.tie_order = {QStringLiteral("serial"), QStringLiteral("amal"), QStringLiteral("attach")};
    d.company_confined = true;
    d.purge = log_purge::inert;
    d.width = 1290;
    return d;
}

void register_log_screen(const log_screen_decl& decl, const QString& open_right, const QString& refusal)
{
    // Captured by value, because the registry runs this after the arguments are gone.
    form_registry::instance().add(decl.form_name, [decl, open_right, refusal](const form_args&) -> QWidget* {
        // Checked at each opening, so the rights in force at that moment decide. A refusal returns
        // null and no screen is built.
        if (!has_right(open_right)) {
            msg_box(refusal);
            return nullptr;
        }
        auto* screen = new log_screen(decl, current_login());
        mark_child_screen(screen);
        return screen;
    });
}

void register_company_log(const log_screen_decl& decl, const QString& open_right, const log_print_form& print,
                          const QString& refusal)
{
    // Two entries share the print name: this one prints from a log screen, the next supplies the
    // form's definition without needing a screen.
    print_form_registry::instance().add_for<const log_screen>(
        print.name, [print](const log_screen& screen, const report_context& context) {
            return show_log_print(screen, context, print);
        });
    print_form_registry::instance().add_declared(print.name, [print] { return log_print_def(print); });
    register_log_screen(decl, open_right, refusal);
}

} // namespace kavon::kit
