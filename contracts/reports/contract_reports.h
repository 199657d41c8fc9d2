#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/dialect_extra_rows.h"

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
struct report_derived;
struct report_lookup;
struct report_request;
struct date_span;
struct party_screen;
struct search_condition;
class report_years;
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

// Lines quoting a contract (`gharar`) under documents naming its party:
// the line table, the document table (both keyed by `serial` and
// `no_sanad`), the column summed, the document kind, and the documents'
// further conditions.
struct quoted_lines {
    QString line_table;
    QString header_table;
    QString summed;
    int kind = 0;
    std::function<void(store::declared_query&)> counted;
};
// A figure summing those lines per contract number and party over every
// year, one grouped statement per year; decimals kept.
kit::report_figure quoted_line_figure(const QString& name, const quoted_lines& from);
// The performed lines of performed_figure: kind 1 sale, 2 purchase.
quoted_lines performed_lines(int kind);
// The sum of those lines in one year over many contracts (the lines
// quoting a number under a document naming its party): the numbers with
// their parties, trimmed, bound, in one statement; a contract listed
// twice counts twice, as its rows do.
QVariant quoted_line_total(const quoted_lines& from, connection& year, short company, const bound_rows& keys);
// The same for collected_figure: what the final, collected, not void
// treasury rows quoting a number under its party hold in `column`.
QVariant collected_total(const QString& column, connection& year, short company, const bound_rows& keys);
// The remainder of a contract: its money less the figure `of`, decimals
// kept; its total the totals' difference.
kit::report_derived remainder(const QString& of);

// A contract report's declaration to start from: its settings are the
// contracts' (`gharar_setup`), its contract button opens the contract
// register at the row's serial under the register's menu right, and its
// party button the party's screen (party_screen_of).
kit::report_decl contract_report_decl();
// What a row's party button opens: the natural-person screen for kind 1,
// the legal-person screen for kind 2, each under its menu right; nothing
// for another kind.
std::optional<kit::party_screen> party_screen_of(const QVariant& no_person);

// What the contract reports share: the first and last contract dates of
// the company; its final contracts of `kind` the boxes select, by serial
// (serial, number, person, money, date, situation, then `more`); the
// party's joined name and kind beside a page's `person`.
std::optional<kit::date_span> contract_span(connection& conn, short company);
store::declared_query contracts_of(const store::login& who, const QString& kind, const kit::report_request& r,
                                   const QStringList& more = {});
// The boxes' conditions on the company's contracts, a period holding
// every contract date tested row by row.
void contract_conditions(store::declared_query& q, short company, const std::vector<kit::search_condition>& extra);
kit::report_lookup party_lookup();
// The names (family, name and title, the empty ones left out, joined by
// blanks) and kinds of the company's parties of `codes`, by trimmed code.
struct party_name {
    QString name;
    int kind = 0;
};
QHash<QString, party_name> party_names(connection& conn, short company, const QVariantList& codes);

// Adds the contract reports to the opener.
void register_contract_reports();

} // namespace kavon::contracts
