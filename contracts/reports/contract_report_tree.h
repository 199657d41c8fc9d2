#pragma once
#include <QString>

namespace kavon::masterdata {
struct launcher_declaration;
}

namespace kavon::contracts {

// The contract report tree "gharar_report": every contract report in its
// group, opened under the user's report right (`carbar_report`, module
// word "gharar"), with the user's chosen reports (software "GHARAR").
QString contract_report_tree_form();
// The tree's declaration.
masterdata::launcher_declaration contract_report_tree();
// Declares the tree and adds its screen to the opener.
void register_contract_report_tree();

} // namespace kavon::contracts
