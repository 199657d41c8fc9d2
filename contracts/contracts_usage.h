#pragma once

namespace kavon::contracts {

// Contributes the places where the contracts' tables quote another
// register's code (the activity log quotes users, the contracts centres,
// projects, persons and letters, their lines items) to the usage registry;
// called by register_contract_forms() and by the tests.
void register_contract_usage();

} // namespace kavon::contracts
