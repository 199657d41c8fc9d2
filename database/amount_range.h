#pragma once
#include <QString>

namespace kavon {

// The number of a db_error for a figure refused because it passes the range
// of an amount column (a sum or product of amounts beyond 64 bits, or a
// stored value no whole amount holds): said to the user plainly as
// amount_range_text, never wrapped into a wrong figure.
constexpr long amount_range_error = -17;
inline const QString amount_range_text =
    QStringLiteral(" مبلغ حاصل از بزرگترين مبلغ قابل نگهداري بيشتر است؛ محاسبه انجام نشد ");

} // namespace kavon
