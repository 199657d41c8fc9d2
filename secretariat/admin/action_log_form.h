#pragma once
#include <QString>

#include "kit/log/log_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The automation's action log `kavon_carbar_control` as a log screen: the
// current company's rows by a range of days and one user, oldest first,
// read only (no purge).
const kit::log_screen_decl& action_log_screen();

// The right of its menu item, checked when the screen opens.
inline const QString action_log_right = QStringLiteral("menu_kavon_auto_carbar_control");

// Registers `kavon_auto_carbar_control` with the opener: a user without
// the menu item's right is refused (told so) and nothing opens.
void register_action_log_form();

} // namespace kavon::secretariat
