#pragma once
#include <QString>
#include <optional>

namespace kavon::contracts {

// The arithmetic of a goods line, exact: quantities and prices are read in
// hundredths (digits of any script, separators dropped), rounded half to
// even.

// A cell's value in hundredths: "2.5" 250, "1,000" 100000; empty, or no
// number, 0; a third decimal rounds half to even.
qint64 hundredths(const QString& text);
// Hundredths rounded to a whole number, half to even.
qint64 whole_half_even(qint64 hundredths);

// The amount of a line: quantity × unit price rounded to a whole number;
// nullopt (the cell emptied) above 999,999,999,999.
std::optional<qint64> line_amount(const QString& quantity, const QString& fee);
// The unit price of a line from its amount: amount ÷ quantity in
// hundredths rounded half to even; nullopt above 999,999,999.99. No value
// either when the quantity is 0 (the price stays as it was): `unchanged`
// tells the two apart.
std::optional<qint64> line_fee(const QString& amount, const QString& quantity, bool& unchanged);
// Hundredths as the cell shows them: "1200", "12.5", "0.25".
QString hundredths_text(qint64 hundredths);

} // namespace kavon::contracts
