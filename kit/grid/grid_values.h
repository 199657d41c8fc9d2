#pragma once
#include <QString>
#include <QVariant>

namespace kavon::kit {

// True for a value that the grid tools compare and add up as a number.
bool is_number(const QVariant& value);

// The number a text starts with: blanks are skipped, the number ends at the
// first character that cannot belong to it (so a thousands comma ends it),
// and a text without a leading number gives 0.
double leading_number(const QString& text);

// The whole number a typed amount begins with, blanks around it skipped
// ("12abc" is 12, "abc" 0, "-3" 0); digits past the largest number end it.
qint64 leading_whole_number(const QString& typed);

// The value of a cell as the sum and the chart count it: a number as it is,
// any other value by its leading number.
double cell_number(const QVariant& value);

// A total as the column sum shows it ("###,##0.0#").
QString format_total(double total);
// A whole total the same way ("1,234.0"), every digit kept.
QString format_total(qint64 total);

} // namespace kavon::kit
