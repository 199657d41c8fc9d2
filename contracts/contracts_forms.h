#pragma once

namespace kavon::contracts {

// Adds the contract screens to the opener: the contract register
// "gharar_sanad", the administration's screens and the contract reports;
// contributes the contracts' usage places.
void register_contract_forms();
// The contract administration's screens: finalising and un-finalising.
void register_contract_admin_forms();

} // namespace kavon::contracts
