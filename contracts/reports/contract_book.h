#pragma once
#include <QString>

namespace kavon::kit {
struct book_decl;
class book_screen;
}

class QWidget;

namespace kavon {
struct report_context;
}

namespace kavon::contracts {

// The contract book `gharar_book`: the final contracts of the current
// year meeting the contract criteria, by serial, with the goods lines and
// the schedule of the current one; printed as `gharar_book_REP` with page
// and running totals of the amounts.
const kit::book_decl& contract_book();

// The book's print over its rows in their sort and filter, the contract
// date pair echoed; null (nothing shown) while the list is empty.
QWidget* show_contract_book_print(const kit::book_screen& screen, const report_context& context);

void register_contract_book();

} // namespace kavon::contracts
