#pragma once

namespace kavon::kit {
struct report_decl;
}

namespace kavon::contracts {

// The money of contracts: the final contracts of a kind in the period with
// what was collected (paid) on each across every fiscal year, the
// remainder and the three totals, run on "محاسبه" only; the treasury
// documents of the current contract listed when their tab is entered.
const kit::report_decl& sale_money_report();       // "gharar_sale_money"
const kit::report_decl& purchase_money_report();   // "gharar_kharid_money"

void register_money_reports();

} // namespace kavon::contracts
