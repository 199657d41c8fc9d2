#pragma once

namespace kavon {

// Contributes the places where the secretariat's tables quote another
// register's code (its activity log quotes companies and users, its letters
// centres, projects, persons, work files and contracts, its correspondents
// persons,
// its cartable and personal rows user names) to the usage registry; called
// by register_secretariat_forms() and by the tests.
void register_secretariat_usage();

} // namespace kavon
