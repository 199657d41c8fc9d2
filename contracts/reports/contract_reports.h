#pragma once
#include <QString>

namespace kavon::kit {
struct report_decl;
struct report_figure;
}

namespace kavon::contracts {

// The contract status reports: the final contracts of a kind in a period
// with what has been collected and performed on each across every fiscal
// year; for the current contract its treasury documents, its invoice
// lines, its goods delivered and returned, and its schedule.
const kit::report_decl& sale_status_report();       // "gharar_sale_situation"
const kit::report_decl& purchase_status_report();   // "gharar_kharid_situation"
// The same for production contracts, performed through stock receipts of
// production; it prints nothing.
const kit::report_decl& production_status_report(); // "gharar_tolid_situation"
// The service contracts: what was collected (paid) on each, the
// remainder, the treasury documents and the schedule.
const kit::report_decl& sale_service_report();      // "gharar_sale_warrenty"
const kit::report_decl& purchase_service_report();  // "gharar_kharid_warrenty"

// The money collected on a contract (`money_res`, or paid: `money_pay`):
// final, collected, not void treasury rows quoting its number and party.
kit::report_figure collected_figure(const QString& name, const QString& column);
// The performed commitment: the line amounts of final, not void invoices
// of kind `kind` (1 sale, 2 purchase) outside the pass-through ones, whose
// lines quote the number and whose header names the party.
kit::report_figure performed_figure(const QString& name, int kind);

// Adds the contract reports to the opener.
void register_contract_reports();

} // namespace kavon::contracts
