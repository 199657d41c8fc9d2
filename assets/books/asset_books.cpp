/*
 * Runs the register functions of the report tree, the asset and depreciation books, the stocktake
 * screens and the placement history, one after another, keeping no state itself.
 */
#include "assets/books/asset_books.h"

#include "assets/books/asset_book.h"
#include "assets/books/asset_report_tree.h"
#include "assets/books/depreciation_book.h"
#include "assets/books/placement_history.h"
#include "assets/books/stocktake_differences.h"
#include "assets/books/stocktake_form.h"

namespace kavon::assets {

void register_asset_books()
{
    register_asset_report_tree();
    register_asset_book();
    register_depreciation_book();
    register_stocktake_form();
    register_stocktake_differences();
    register_placement_history();
}

} // namespace kavon::assets
