#pragma once

namespace kavon::centres {

// Contributes the places where the centres' own tables quote a centre or a
// project code (their collections) to the usage registry; called by
// register_centre_forms() and by the tests.
void register_centre_usage();

} // namespace kavon::centres
