#pragma once

namespace kavon {

// Contributes the places where the administration's registers quote a
// company (its users, the company collections) to the usage registry;
// called by register_admin_forms() and by the tests.
void register_admin_usage();

} // namespace kavon
