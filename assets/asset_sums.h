#pragma once
// The depreciation booked, summed per company, month and asset account
// beside the rows that hold it (`amval_asset`): what the depreciation by
// account reads. Every write of rows with depreciation keeps it in its own
// transaction (the runs and their undo, a card deleted with its rows, an
// exchange file read in, a year carried over).
#include "database/store/kept_sums.h"

namespace kavon::assets {

const store::kept_sums& booked_sums();

} // namespace kavon::assets
