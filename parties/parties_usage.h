#pragma once

namespace kavon::parties {

// Contributes the places where the party registers quote another code (the
// persons their company, the person collections a person) to the usage
// registry; called by register_party_forms() and by the tests.
void register_party_usage();

} // namespace kavon::parties
