#pragma once

namespace kavon::items {

// Adds the item screens to the opener: the goods register "stock_part" and
// the warehouses "stock_stock".
void register_item_forms();

} // namespace kavon::items
