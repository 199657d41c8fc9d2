#pragma once
#include <functional>

namespace kavon::store {
class page_cursor;
}

namespace kavon::kit {

// The previous and next buttons of a page viewer: `cursor` moves to the
// next page that exists (the previous one when not `forward`) and `show`
// shows it; nothing without a cursor or another page. A failed read is
// said to the user and leaves the page shown.
void step_page(store::page_cursor* cursor, bool forward, const std::function<void()>& show);

} // namespace kavon::kit
