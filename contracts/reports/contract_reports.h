#pragma once
#include <QString>
#include <optional>

namespace kavon {
class connection;
namespace store {
struct login;
class declared_query;
}
}

namespace kavon::kit {
struct report_decl;
struct report_figure;
struct report_lookup;
struct report_request;
struct date_span;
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

// The first and last dates of the company's contracts (nullopt: none).
std::optional<kit::date_span> contract_dates(connection& conn, short company);
// The final contracts of `kind` ("فروش", "خريد") the boxes select, by
// serial: serial, number, person, money, date, situation.
store::declared_query final_contracts(const store::login& who, const QString& kind, const kit::report_request& r);
// The party of a page's `person`: its name (family, name and title joined
// by blanks) as `person_name` and its kind as `no_person`.
kit::report_lookup contract_party_names();

// Adds the contract reports to the opener.
void register_contract_reports();

} // namespace kavon::contracts
