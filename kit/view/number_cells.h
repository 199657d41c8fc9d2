#pragma once
// Numbers as the cells of a shown grid hold them while a user types into
// them: a cell's leading number, a cell blank at 0, an amount typed as
// itself or as a percentage of another, the keys a number cell takes, and
// exact amounts worked out in ten-thousandths (a percentage of two
// decimals of a whole amount is exact there), halves rounded to even.
#include <QString>
#include <QVariant>

#include "kit/fields/field_decl.h"
#include "services/data/decimal.h"

namespace kavon::kit {

// What a cell holds read as a number: its leading numeric text (leading
// blanks skipped, a comma read as grouping); 0 when it holds none.
decimal typed_number(const QVariant& cell);

// Shown empty when 0, else the text.
QString blank_at_zero_text(const QVariant& value);

// A discount typed as a percentage ("%10" or "10%") of `amount`, rounded
// whole; a plain number stays; 0 (or no number) is empty.
QString discount_cell(const QString& typed, qint64 amount);

// The keys a number cell takes: digits, backspace, '.' and ','; '%' too
// where `percent`.
bool number_key(char16_t key, bool percent);

// A stored number as exact plain decimal text, without the zeros ending
// its fraction ("2.5", "3"); null is "0", a value not a number its trimmed
// text.
QString exact_text(const QVariant& value);

// An exact amount in ten-thousandths.
using fixed = qint64;
constexpr fixed fixed_one = 10000;

fixed fixed_of(const decimal& d);
// `column` of `row` read as a number (typed_number).
fixed fixed_cell(const field_row& row, const QString& column);
// Rounded whole, half to even.
qint64 whole(fixed f);
// As plain decimal text, no more digits than it needs.
QString fixed_text(fixed f);
// base × percent / 100, half to even.
fixed percent_of(fixed base, fixed percent);

} // namespace kavon::kit
