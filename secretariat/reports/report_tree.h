#pragma once
#include <QString>

namespace kavon::secretariat::reports {

// The secretariat's report tree `kavon_report`: five groups of the
// secretariat's 23 reports, each behind its report right of the module
// word "kavon", with the user's chosen reports under "KAVON".
QString report_tree_form();
void declare_report_tree();
// Declares it and registers its screen with the opener (the secretariat
// menu's reports item opens it).
void register_report_tree();

} // namespace kavon::secretariat::reports
