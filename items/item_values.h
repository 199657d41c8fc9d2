#pragma once
#include <QString>
#include <QVariant>
#include <optional>

namespace kavon::items {

// How the item screen's boxes become stored values and back. Texts are
// trimmed; the name and the goods identifier also lose their tab and
// carriage-return characters.
QString cleaned_text(const QString& text);

// The number a box's text begins with (blanks, group separators and
// Persian or Arabic-Indic digits allowed); nullopt when it begins with none.
std::optional<double> leading_number(const QString& text);

// The stored value of an item column typed as `text` in its box: whole
// numbers (prices, stock levels, the turnover period) rounded to whole,
// the standard price to two decimals, factors and the tax rate as their
// leading number; a blank box gives 0. Text columns give the trimmed text.
QVariant stored_value(const QString& column, const QString& text);

// The text a box shows for a stored value, in the pattern the box shows
// once it has been left ("###,###" for prices, "###,##0.0#" for the
// standard price, "####.##" for factors ...); text columns as stored.
QString shown_text(const QString& column, const QVariant& value);
// The text a number box shows while it is edited: plain digits.
QString entry_text(const QString& column, const QString& shown);

// The largest factor a sub-unit may have.
constexpr double largest_factor = 99999.99;

} // namespace kavon::items
