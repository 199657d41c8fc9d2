#pragma once
#include <functional>

namespace kavon {

// The audible warning of key filters and notices. Tests and headless runs
// replace the sound with a hook (an empty function restores the sound).
void beep();
void set_beep_hook(std::function<void()> hook);

} // namespace kavon
