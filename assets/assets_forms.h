#pragma once

namespace kavon::assets {

// Adds the asset screens to the opener (the asset card "AMVAL_CART") and
// contributes the asset tables' usage places.
void register_asset_forms();

} // namespace kavon::assets
