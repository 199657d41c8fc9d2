#pragma once

namespace kavon::test {

// The usage places every folder contributes at start-up (the same
// registrations the program makes), so the use checks a test runs look at
// every place; KAVON_DB_TEST_MAIN calls it.
void register_usage_places();

} // namespace kavon::test
