#pragma once
#include <QString>

class QWidget;

namespace kavon {
struct report_context;
struct register_outline;
namespace kit {
struct book_decl;
class book_screen;
} // namespace kit
} // namespace kavon

namespace kavon::desk {

// The day-book search `monshi_rozaneh_book`: the company's entries of every
// kind but 5 by dates, person, kind, description, subject and project, by
// date and time; printed as `monshi_rozaneh_book_rep`.
const kit::book_decl& day_book_search();

// The print's layout: eight columns, the search's inputs in the header.
register_outline day_book_print_outline();

// The print over the listed rows with the search's inputs in its header;
// null (nothing shown) while the list is empty.
QWidget* show_day_book_print(const kit::book_screen& screen, const report_context& context);

void register_day_book_search();

} // namespace kavon::desk
