#pragma once
#include <functional>

namespace kavon {

// Test hook: called each time a lost or replaced link has opened again,
// before its session's settings are sent (a reopen on a slow disk); an
// empty function: none, the default.
void set_relink_pause(std::function<void()> pause);

} // namespace kavon
