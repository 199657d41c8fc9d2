#pragma once
#include "kit/book/book_screen.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat::books {

// The secretariat's books of finalised incoming, outgoing and internal
// letters (`kavon_book_in`, `_out`, `_internal`): declarations over the
// book screen and the letter query, opening the secretariat's registers.
const kit::book_decl& secretariat_book(letters::letter_kind kind);

// Registers the three books with the opener under their form names (the
// secretariat's report launcher opens them).
void register_secretariat_books();

} // namespace kavon::secretariat::books
