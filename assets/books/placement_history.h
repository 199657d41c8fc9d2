#pragma once
#include <memory>

#include "database/store/register_store.h"
#include "kit/book/book_screen.h"

class QWidget;

namespace kavon {
struct report_context;
}

namespace kavon::assets {

// The placement history "amval_place_part": the company's finalised cards
// by date of use, the class and group of their item and their asset
// account, in label order, and the placements of the current card in
// their order; the search runs as the screen opens.
const kit::book_decl& placement_history();
std::unique_ptr<kit::book_source> placement_history_source(const store::login& who);
// The print of the current card's placements; null while it has none.
QWidget* show_placement_print(const kit::book_screen& screen, const report_context& context);

void register_placement_history();

} // namespace kavon::assets
