#pragma once

namespace kavon::secretariat {

// Declares the automation's two launcher trees: the base-data tree
// `kavon_auto_base` (its sixteen lists, each behind its base-data right) and
// the report tree `kavon_auto_report` (four roots, twenty-four reports, each
// behind its report right, with the user's chosen reports under "AUTO").
void declare_automation_trees();

} // namespace kavon::secretariat
