#pragma once
// The rows of the asset reports, without widgets: the depreciation booked
// to each centre, project or warehouse up to a month and its assets, the
// year's roll-forward of every asset account, and the cards sold or
// scrapped in a range. Every value travels bound.
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "database/store/declared_query.h"

namespace kavon {
class connection;
}

namespace kavon::assets {

// The last day of a month of the fiscal year as the depreciation runs
// date their rows: period_of's, for the month named in the box; an empty
// box gives the year (as for the first month) and "/00/00".
QString month_end(connection& conn, short company, const QString& month_box, int fiscal_year);

// The service dates a holdings screen opens with: the latest card date as
// the to-date, the earliest (`check_date_report` 1, also without a settings
// row) or the latest as the from-date; both the empty mask without a card.
std::pair<QString, QString> holding_dates(connection& conn, short company);

// The part of the organisation a depreciation row is stamped with.
enum class depreciation_part { center, projeh, stock };

// A part's depreciation: the month's (rows dated the period end) and the
// year's up to it (rows dated on or before it).
struct part_depreciation {
    QString code, name;
    qint64 month = 0;
    qint64 year = 0;
};

// One row per part of the part table that holds any depreciation row
// stamped with its code (of `account` when given, whatever its date),
// ordered by code; a code no part bears is in no row.
std::vector<part_depreciation> depreciation_by_part(connection& conn, short company, depreciation_part part,
                                                    const QString& end, const QString& account);

// An asset's depreciation within one part: the month's (none when no row
// of the month is stamped with the part) and the year's up to the end.
struct asset_depreciation {
    QString label, label_name;
    std::optional<qint64> month;
    qint64 year = 0;
};

// The finalised cards with rows stamped with `code` dated on or before the
// end (of `account` when given), ordered by label.
std::vector<asset_depreciation> depreciation_of_part(connection& conn, short company, depreciation_part part,
                                                     const QString& code, const QString& end, const QString& account);
// The same cards as a query of their `label` and `label_name`, ordered by
// label, to be read a page at a time ...
store::declared_query assets_of_part(connection& conn, short company, depreciation_part part, const QString& code,
                                     const QString& end, const QString& account);
// ... and the depreciation of the cards `labels` among them, in their
// order (a label without rows: no month, a year of 0).
std::vector<asset_depreciation> depreciation_of_assets(connection& conn, short company, depreciation_part part,
                                                       const QString& code, const QString& end, const QString& account,
                                                       const QStringList& labels);

// An asset account's movement of the year up to the period end.
struct account_rollforward {
    QString moein, moein_name;
    qint64 tamam_first = 0;    // cost at the start and of what was put into use
    qint64 tamam_kharid = 0;   // cost of what was bought by the end
    qint64 asset_add = 0;      // value added by the account's rows
    qint64 tamam_sale = 0;     // cost and added value of what was sold or scrapped
    qint64 tamam_end = 0;
    qint64 asset_first = 0;
    qint64 asset_dor = 0;      // the period's depreciation less the disposed cards'
    qint64 asset_sale = 0;     // accumulated depreciation of the disposed cards
    qint64 asset_end = 0;
    qint64 daftar = 0;         // closing book value of the cards held
};

// One line per account borne by a finalised card put into use by the end,
// ordered by account. A card sold or scrapped by the end is disposed (once,
// however it went); the account's rows are its depreciation and added-value
// rows dated by the end, whatever their card. The book value subtracts the
// depreciation before placement of the cards still held.
std::vector<account_rollforward> account_rollforwards(connection& conn, short company, const QString& end);

// The cards sold, or scrapped, in a range.
enum class disposal { sale, scrap };

// The finalised cards of the kind whose date of sale (scrapping) lies
// between the two texts as typed, compared as text: the empty mask takes
// part, so an empty from-box bounds nothing and an empty to-box keeps the
// cards without a date only. Ordered by label.
store::declared_query disposed_cards(connection& conn, short company, disposal kind, const QString& from,
                                     const QString& to);
// The smallest and largest dates of the kind over the finalised cards
// (the mask included); nullopt without such a card.
std::optional<std::pair<QString, QString>> disposal_span(connection& conn, short company, disposal kind);

// A disposed card's amount (net proceeds, or the scrapping cost) and its
// result (proceeds less book value, or the loss: cost plus book value).
qint64 disposal_amount(disposal kind, const QVariantMap& card);
qint64 disposal_result(disposal kind, const QVariantMap& card);

struct disposal_totals {
    qint64 tamam = 0, daftar = 0, amount = 0, result = 0;
};
disposal_totals disposal_sums(connection& conn, short company, disposal kind, const QString& from, const QString& to);

} // namespace kavon::assets
