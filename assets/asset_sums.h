#pragma once
// The depreciation booked, summed beside the rows that hold it
// (`amval_asset`): per company, month and asset account, what the
// depreciation by account reads; and per month, place and the accounts of
// the finalised card each row was booked on, with the days the card was
// sold and scrapped, what the voucher's lines read. Every write of rows
// with depreciation keeps them in its own transaction (the runs and their
// undo, a card deleted with its rows, an exchange file read in, a year
// carried over), and so does every write that finalises, opens, sells or
// scraps a card with such rows.
#include "database/store/kept_sums.h"

namespace kavon {
class connection;
}

namespace kavon::assets {

const store::kept_sums& booked_sums();
const store::kept_sums& line_sums();
// The day a card's rows count as sold or scrapped in the line sums: empty
// when `gone` is not set, else `day`, the empty date when it is empty.
QString gone_day(bool gone, const QString& day);
// Both read again from a company's rows.
void read_booked_sums_again(connection& conn, short company);

} // namespace kavon::assets
