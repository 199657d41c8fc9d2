#pragma once

namespace kavon::kit {
struct report_decl;
}

namespace kavon::contracts {

// The film financial report `gharar_film_mali`: the final contracts of a
// period with a party row, of a structure format, centre and project, with
// their supplements 1 to 6, what was paid (the previous payments recorded
// with the contract and the paid cheques quoting its number in every year)
// and the remainder.
const kit::report_decl& film_money_report();
// The discrepancy report `gharar_film_mogayer`: the same contracts with
// the treasury's figure (as paid above) beside the ledger's (the previous
// payments and the debits of any voucher line quoting the number in every
// year) and their difference.
const kit::report_decl& film_discrepancy_report();
// The film contracts by structure `gharar_film_saztar`: the final contracts
// of the current year's period, of a structure format, centre and project,
// by film name; it opens a contract and prints without sums.
const kit::report_decl& film_structure_report();

void register_film_money_reports();

} // namespace kavon::contracts
