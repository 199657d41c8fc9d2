#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

namespace kavon {

class connection;

// The column of the asset card that places an asset: its cost centre,
// project or warehouse, or one of its six placement columns.
enum class holding_place { center, projeh, stock, moavan, adareh, shoab, building, room, person };

// The card column of a place ("center", "room" ...).
QString holding_place_column(holding_place place);

// Whose class and group a holdings filter compares: the card's own `tabag`
// and `band`, or those of its item in `stock_part`.
enum class holding_classes { card, item };

// What a holdings run selects: the company's cards whose place column holds
// `value`, put into use between `from` and `to` (Persian dates compared as
// text; an empty or blank-mask bound is open), of the class, group and
// asset account given (each trimmed; empty: any). Every state of a card
// counts alike (sold, scrapped, lost, lent, unfinished); a card whose item
// code has no `stock_part` row in the company is left out.
struct holdings_request {
    short company = 0;
    holding_place place = holding_place::center;
    QString value;     // the place's code or text, compared trimmed
    QString from, to;
    QString tabag, band;
    holding_classes classes = holding_classes::card;
    QString moein;     // the account's `number`
};

// One line per item code: the cards' count, their purchase-price and
// full-cost sums, and the average purchase price as a whole-number
// quotient (the fraction dropped).
struct holding_line {
    QString part, name, unit;
    qint64 quantity = 0;
    qint64 kharid = 0;
    qint64 tamam = 0;
    qint64 fee = 0;
};

struct holding_totals {
    qint64 quantity = 0;
    qint64 kharid = 0;
    qint64 tamam = 0;
};

struct asset_holdings_result {
    std::vector<holding_line> lines;   // ordered by item code
    holding_totals totals;             // over the same cards
};

// The holdings of one place, in one grouped statement, every value bound.
// Throws db_error when the statement fails.
asset_holdings_result asset_holdings(connection& conn, const holdings_request& request);

} // namespace kavon
