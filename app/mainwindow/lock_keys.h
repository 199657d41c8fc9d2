#pragma once
#include <optional>

namespace kavon {

struct lock_key_states {
    bool caps = false;
    bool num = false;
};

// Caps Lock and Num Lock as the window system holds them; nullopt where the
// program cannot ask (another platform, offscreen).
std::optional<lock_key_states> read_lock_keys();

} // namespace kavon
