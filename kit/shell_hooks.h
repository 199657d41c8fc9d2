#pragma once
#include <functional>

namespace kavon {
class rights_result;
struct login_state;
}

namespace kavon::kit {

// What the screens ask of the main window without knowing it: the main
// window installs these when it is built and removes them when it goes.
struct shell_hooks {
    // The session's rights applied to the menus and the toolbar.
    std::function<void(const rights_result&)> apply_rights;
    // A new session shown: caption, active year, toolbar layout for the zoom.
    std::function<void(const login_state&)> show_session;
};

void set_shell_hooks(shell_hooks hooks);
const shell_hooks& installed_shell_hooks();

} // namespace kavon::kit
