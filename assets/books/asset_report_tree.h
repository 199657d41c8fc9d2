#pragma once
#include <QString>

namespace kavon::masterdata {
struct launcher_declaration;
}

namespace kavon::assets {

// The asset report tree "amval_report": the asset books and reports in
// their five groups, opened under the user's report right (`carbar_report`,
// module word "amval"), with the user's chosen reports (software "AMVAL").
QString asset_report_tree_form();
// The tree's declaration.
masterdata::launcher_declaration asset_report_tree();
// Declares the tree and adds its screen to the opener.
void register_asset_report_tree();

} // namespace kavon::assets
