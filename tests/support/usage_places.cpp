/*
 * Gathers the registration functions of seven modules into one call for tests; a module that gains
 * usage places needs its include and its call here before the use checks cover it.
 */
#include "tests/support/usage_places.h"

#include "admin/admin_usage.h"
#include "assets/assets_usage.h"
#include "centres/centres_usage.h"
#include "contracts/contracts_usage.h"
#include "items/items_usage.h"
#include "parties/parties_usage.h"
#include "secretariat/secretariat_usage.h"

namespace kavon::test {

void register_usage_places()
{
    register_admin_usage();
    assets::register_assets_usage();
    centres::register_centre_usage();
    contracts::register_contract_usage();
    items::register_item_usage();
    parties::register_party_usage();
    register_secretariat_usage();
}

} // namespace kavon::test
