/*
 * Calls each subsystem's registration once, in a fixed order, with the administration and master
 * data group first where its headers are present.
 */
#include "app/subsystem_forms.h"

#include "assets/assets_forms.h"
#include "contracts/contracts_forms.h"
#include "desk/desk_forms.h"
#include "secretariat/secretariat_forms.h"
#include "sending/sending_forms.h"
#include "statements/statements_forms.h"
#include "viewers/viewers_forms.h"

#if __has_include("admin/admin_forms.h")
#include "admin/admin_forms.h"
#include "centres/centres_forms.h"
#include "items/items_forms.h"
#include "masterdata/masterdata_forms.h"
#include "parties/parties_forms.h"
// The test on the admin header answers for all five: where it is found, the other four must exist
// as well, or their includes fail. The macro keeps the calls below in step with the includes.
#define KAVON_SUBSYSTEMS_WITH_ADMIN 1
#endif

namespace kavon {

void register_subsystem_forms()
{
#ifdef KAVON_SUBSYSTEMS_WITH_ADMIN
    register_admin_forms();
    masterdata::register_list_forms();
    centres::register_centre_forms();
    parties::register_party_forms();
    items::register_item_forms();
#endif
    register_secretariat_forms();
    viewers::register_viewer_forms();
    register_sending_forms();
    contracts::register_contract_forms();
    assets::register_asset_forms();
    desk::register_desk_forms();
    statements::register_statements_forms();
}

} // namespace kavon
