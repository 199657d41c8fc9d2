#pragma once
#include <QString>

#include "secretariat/settings/automation_settings.h"

class QWidget;

namespace kavon {
struct login_state;
}

namespace kavon::kit {
struct unfinalise_screen_decl;
}

namespace kavon::secretariat {

// The automation's un-finalise window: its nine kinds of document, each
// made changeable again over a range of registration dates ending at its
// last finalised one.
const kit::unfinalise_screen_decl& unfinal_screen();
QWidget* open_unfinal_screen(login_state& state);

// The plain secretariat's un-finalise window over its three letter kinds,
// under its own menu right.
const kit::unfinalise_screen_decl& secretariat_unfinal_screen();
QWidget* open_secretariat_unfinal_screen(login_state& state);

// The final-finalise window of both editions' settings screens: a letter
// kind's finalised letters made final for good over a range of
// registration dates starting at its last such letter, under the right of
// the settings screen that opens it (`opener_right`; empty: the plain
// secretariat's settings right).
const kit::unfinalise_screen_decl& final_final_screen();
QWidget* open_final_final_screen(login_state& state, const QString& opener_right);

} // namespace kavon::secretariat
