#pragma once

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

} // namespace kavon::secretariat
