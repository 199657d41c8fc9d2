#pragma once

namespace kavon::items {

// Contributes the places where an item's own lines quote another code (a
// similar item, the warehouse an item is kept in) to the usage registry;
// called by register_item_forms() and by the tests.
void register_item_usage();

} // namespace kavon::items
