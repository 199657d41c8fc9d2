#pragma once

namespace kavon::assets {

// The asset report tree and the books, labels and stocktake screens it
// opens, with their print forms.
void register_asset_books();

} // namespace kavon::assets
