#pragma once

namespace kavon::secretariat {

// Installs the automation's part of the export's "Send To Auto": a user
// with an active post gets the previewed report's pages in a folder of
// that send alone and the sending screen `kavon_auto_car_report` over it;
// called by register_secretariat_forms() and by the tests.
void register_report_handover();

} // namespace kavon::secretariat
