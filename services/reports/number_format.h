#pragma once
#include <QString>
#include <QVariant>

namespace kavon {

// Formats a value for print with a layout format such as "###,###",
// "#,##0.00" or "0.0": '#' a digit shown only when significant, '0' a digit
// always shown, ',' thousands grouping, '.' the decimal point; other
// characters are printed as they stand; up to three sections separated by
// ';' give the positive, negative and zero forms. "###,###" prints zero as
// an empty text. Rounding is half away from zero. Whole numbers (and texts
// of digits) are formatted exactly as 64-bit integers, never through
// double. A value that is not a number prints as its text; an empty format
// prints the value's text.
QString format_value(const QVariant& value, const QString& format);

// The value's text without a format: whole doubles print without exponent.
QString plain_text(const QVariant& value);

} // namespace kavon
