#pragma once
// The depreciation a month books per asset account: the accounts' month
// and year-to-date sums, the lines a voucher is built from, and the cards
// of an account with their depreciation. Headless; reads only.
#include <QString>
#include <optional>
#include <vector>

#include "assets/depreciation/depreciation_run.h"

namespace kavon {
class connection;
}

namespace kavon::assets {

// An asset account with the depreciation booked under it.
struct account_depreciation {
    QString moein;
    QString moein_name;
    qint64 asset_month = 0;   // rows dated on the month's last day
    qint64 asset_col = 0;     // rows dated up to it
};

// A group of booked rows a voucher debits and credits: where the assets
// stood, the cards' own expense and detail accounts and their asset
// account, and the amount.
struct depreciation_line {
    QString center;
    QString projeh;
    QString moein_asset;
    QString taf_asset;
    QString moein;
    qint64 asset_month = 0;
    bool operator==(const depreciation_line&) const = default;
};

// A card with its depreciation of the year and, under the chosen account,
// of the month (none when it booked none there).
struct card_depreciation {
    QString label_name;
    QString label;
    std::optional<qint64> asset_month;
    qint64 asset_col = 0;
};

struct account_run {
    asset_period period;
    std::vector<account_depreciation> accounts;   // by account number
    // Over the finalised cards still held in each row's month (a card sold
    // or scrapped keeps the months before): the month's rows, and every
    // row up to the month's end; by expense account. Read by
    // read_voucher_lines, for the voucher.
    std::vector<depreciation_line> month_lines;
    std::vector<depreciation_line> year_lines;
};

// Month `month` (1..12) of fiscal year `fiscal_year` of the company, its
// first month read from the asset settings: the accounts with their sums,
// read from the sums the runs keep (booked_sums), the lines left empty.
account_run depreciation_by_account(connection& conn, short company, int fiscal_year, int month);
// The run's lines, read from the sums the runs keep per month, place and
// the cards' accounts (line_sums).
void read_voucher_lines(connection& conn, short company, account_run& run);
// The finalised cards that booked rows up to the month's end, by label,
// with the month's amount under `account`.
std::vector<card_depreciation> account_cards(connection& conn, short company, const asset_period& period,
                                             const QString& account);

} // namespace kavon::assets
