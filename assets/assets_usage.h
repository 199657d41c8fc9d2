#pragma once

namespace kavon::assets {

// Contributes the asset tables' places to the asset-label domain: the
// production records and repairs that keep a card from being deleted, and
// the seven tables a change of label moves; called by
// register_asset_forms() and by the tests.
void register_assets_usage();

} // namespace kavon::assets
