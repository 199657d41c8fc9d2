#pragma once
#include <QString>

#include "kit/log/log_print.h"

class QWidget;

namespace kavon {
struct print_form_def;
struct report_context;
}

namespace kavon::secretariat {

// The secretariat's log print form `kavon_CARBAR_CONTROL_REP` (the log
// print form of the kit under its own title).
inline const QString action_log_print_name = QStringLiteral("kavon_CARBAR_CONTROL_REP");
print_form_def action_log_print_def();

using kit::log_print_header;
using kit::log_print_header_of;

// The print form over the screen's listed rows, in its preview window;
// null (nothing shown) while the grid lists nothing.
QWidget* show_action_log_print(const kit::log_screen& screen, const report_context& context);

} // namespace kavon::secretariat
