#include "assets/assets_forms.h"

#include "assets/asset_card_form.h"
#include "assets/assets_usage.h"
#include "kit/opener.h"

namespace kavon::assets {

void register_asset_forms()
{
    kit::add_record_screen<asset_card_form>(QStringLiteral("AMVAL_CART"), true);
    register_assets_usage();
}

} // namespace kavon::assets
