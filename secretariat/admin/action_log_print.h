#pragma once
#include <QString>

class QWidget;

namespace kavon {
struct print_form_def;
struct report_context;
namespace kit {
class log_screen;
}
}

namespace kavon::secretariat {

// The secretariat's log print form `kavon_CARBAR_CONTROL_REP`: the listed
// rows as a register (row number, date and time, user, action,
// description), the screen's first and last date and chosen user in its
// header fields `mdate1`, `mdate2`, `mcarbar`.
inline const QString action_log_print_name = QStringLiteral("kavon_CARBAR_CONTROL_REP");
print_form_def action_log_print_def();

// The header texts of a log screen: its two dates as its boxes show them
// and its chosen user's trimmed name (empty for every user).
struct log_print_header {
    QString mdate1, mdate2, mcarbar;
};
log_print_header log_print_header_of(const kit::log_screen& screen);

// The print form over the screen's listed rows, in its preview window;
// null (nothing shown) while the grid lists nothing.
QWidget* show_action_log_print(const kit::log_screen& screen, const report_context& context);

} // namespace kavon::secretariat
