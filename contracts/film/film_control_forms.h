#pragma once
// The film book's three one-contract forms: the payment-control summary
// `gharar_film_book_control1_rep` and the project cards
// `gharar_film_book_control2_rep` and `gharar_film_book_control3_rep`, each
// filled from the contract on the book's list row when it is made.
#include <QString>
#include <memory>

#include "contracts/film/film_book.h"

namespace kavon {
class connection;
class print_form;
struct print_form_def;
struct report_context;
namespace kit {
class report_years;
}
}

namespace kavon::contracts {

enum class film_control_kind {
    payments,   // the payment-control summary
    card,       // the project card (director, estimate, payments total)
    full_card   // project card 2 (producer, province, valuation, deposit, net, remaining)
};

QString film_control_form_name(film_control_kind kind);

// The form's declaration, before a contract fills it.
print_form_def film_control_def(film_control_kind kind);

// The form of `row`, filled: `up_to_current` are the years the cards read
// the ledger in, `every_year` those whose treasury cheques the summary
// lists.
std::unique_ptr<print_form> film_control_print(film_control_kind kind, connection& current,
                                               kit::report_years& up_to_current, kit::report_years& every_year,
                                               short company, const film_book_row& row,
                                               const report_context& context);

} // namespace kavon::contracts
