#include "assets/assets_forms.h"

#include "assets/asset_card_form.h"
#include "assets/assets_usage.h"
#include "kit/opener.h"

// Depreciation
#include "assets/depreciation/depreciation_run_form.h"
#include "assets/depreciation/production_form.h"
#include "assets/depreciation/repair_form.h"
#include "services/login_state.h"

namespace kavon::assets {

void register_asset_forms()
{
    kit::add_record_screen<asset_card_form>(QStringLiteral("AMVAL_CART"), true);
    register_assets_usage();

    // Depreciation: the monthly and yearly runs.
    for (const bool yearly : {false, true})
        form_registry::instance().add(depreciation_run_form::form_name(yearly), [yearly](const form_args&) -> QWidget* {
            return new depreciation_run_form(current_login(), yearly);
        });
    kit::add_record_screen<production_form>(QStringLiteral("amval_machine"), true);
    kit::add_record_screen<repair_form>(QStringLiteral("amval_tamir"), true);
}

} // namespace kavon::assets
