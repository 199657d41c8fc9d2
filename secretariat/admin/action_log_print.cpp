#include "secretariat/admin/action_log_print.h"

#include "services/reports/print_form.h"

namespace kavon::secretariat {

namespace {

const kit::log_print_form& form()
{
    static const kit::log_print_form f{action_log_print_name, QStringLiteral(" كنترل كاربران کاونخانه")};
    return f;
}

} // namespace

print_form_def action_log_print_def() { return kit::log_print_def(form()); }

QWidget* show_action_log_print(const kit::log_screen& screen, const report_context& context)
{
    return kit::show_log_print(screen, context, form());
}

} // namespace kavon::secretariat
