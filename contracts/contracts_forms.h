#pragma once

namespace kavon::contracts {

// Adds the contract screens to the opener: the contract register
// "gharar_sanad".
void register_contract_forms();

} // namespace kavon::contracts
