#pragma once
#include <QString>
#include <QVariantList>

namespace kavon::kit {
struct report_decl;
struct report_detail;
}

namespace kavon::contracts {

// The contracts per party: the parties with final contracts of a kind in
// the period, each with the sums of its contracts across every fiscal year
// (their money, what was collected on them, what was performed and the
// remainder), narrowed by the first letter of the party; the current
// party's contracts with the same figures; and for the current contract
// its treasury documents, its invoice lines and its goods delivered and
// returned.
const kit::report_decl& sale_party_report();       // "gharar_sale_person"
const kit::report_decl& purchase_party_report();   // "gharar_kharid_person"

// The final, not void treasury documents of `kinds` quoting the current
// contract's number and party in every year, each with its account
// (`bank_name`: bank, branch and account number joined by commas; a
// document whose account is missing is not listed), ordered by date. The
// columns are money, babat, situation in that order or, with
// `state_first`, money, situation, babat; then bank_name, resead_date,
// date, no, person (hidden) and serial captioned `serial_caption`.
kit::report_detail treasury_with_accounts(const QString& grid, const QString& tab, const QString& money_column,
                                          const QVariantList& kinds, bool state_first, const QString& serial_caption);

void register_party_reports();

} // namespace kavon::contracts
