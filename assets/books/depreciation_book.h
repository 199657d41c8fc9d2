#pragma once
#include <memory>

#include "database/store/register_store.h"
#include "kit/book/book_screen.h"

class QWidget;

namespace kavon {
struct report_context;
}

namespace kavon::assets {

// The depreciation book "amval_book_asset": the company's finalised cards
// that pass the filters, in label order, each with the depreciation of the
// year summed from its depreciation rows (`sum_asset`), and the sum of the
// book values under the list.
const kit::book_decl& depreciation_book();
std::unique_ptr<kit::book_source> depreciation_book_source(const store::login& who);
// Its print over the rows listed; null while the list is empty.
QWidget* show_depreciation_book_print(const kit::book_screen& screen, const report_context& context);

void register_depreciation_book();

} // namespace kavon::assets
