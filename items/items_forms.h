#pragma once

namespace kavon::items {

// Adds the item screens to the opener: the goods register "stock_part" and
// the warehouses "stock_stock".
void register_item_forms();
// Registers the print forms of the goods register's 32 lists; called by
// register_item_forms().
void register_item_prints();

} // namespace kavon::items
