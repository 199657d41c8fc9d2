#pragma once
#include <memory>

#include "database/store/register_store.h"
#include "kit/book/book_screen.h"

namespace kavon::assets {

// The stocktake differences "amval_gardan_mogayar": the company's
// finalised cards in use (neither sold, lost, scrapped nor lent) narrowed
// by their placement and centre, either those whose label the stored count
// did not find ("مغايرت گزارش انبارگرداني", ticked at opening) or those it
// found ("مغايرت کارت اموال"); with neither ticked the last list stays.
const kit::book_decl& stocktake_differences();
std::unique_ptr<kit::book_source> stocktake_differences_source(const store::login& who);

void register_stocktake_differences();

} // namespace kavon::assets
