#pragma once
#include <QString>

#include "kit/log/log_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The activity log `kavon_carbar_control` as a log screen, one per
// edition: the current company's rows by a range of days and one user,
// oldest first. The automation's edition only reads; the secretariat's
// also purges the company's rows of the chosen days after its question,
// writing the purge's row into the log and into the system log in the
// same transaction.
const kit::log_screen_decl& action_log_screen();
const kit::log_screen_decl& secretariat_log_screen();

// The right of each edition's menu item, checked when the screen opens
// (and, for the secretariat's, when a purge runs).
inline const QString action_log_right = QStringLiteral("menu_kavon_auto_carbar_control");
inline const QString secretariat_log_right = QStringLiteral("menu_kavon_carbar_control");

// Registers `kavon_auto_carbar_control` and `kavon_carbar_control` with the
// opener: a user without the menu item's right is refused (told so) and
// nothing opens.
void register_action_log_form();

} // namespace kavon::secretariat
