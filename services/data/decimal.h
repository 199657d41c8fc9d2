#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

class QVariant;

namespace kavon {

// An exact decimal number (quantities, unit prices, percentages) as an integer
// count of 10^-scale units. Amounts of money are whole qint64 values; a
// decimal only carries the factors that produce them, so nothing passes
// through binary floating point.
class decimal {
public:
    static constexpr int max_scale = 9;

    constexpr decimal() = default;
    static decimal from_integer(qint64 value) { return decimal(value, 0); }
    // Units of 10^-scale: from_units(250, 2) is 2.50.
    static std::optional<decimal> from_units(qint64 units, int scale);
    // Plain decimal text: optional sign, digits, optional point and fraction,
    // optional exponent ("-12.50", "3", "1.5e+3"). Surrounding blanks are
    // allowed; anything else gives nullopt, as does a value beyond the range.
    static std::optional<decimal> parse(QStringView text);
    // A database value: null is 0, integers are exact, text is parsed. A
    // floating-point value (an engine that stores numeric columns as REAL)
    // is read through its 15 significant digits, the precision it was
    // written with. Nullopt when the value is not a number.
    static std::optional<decimal> from_variant(const QVariant& value);

    qint64 units() const { return units_; }
    int scale() const { return scale_; }
    bool is_zero() const { return units_ == 0; }
    bool is_negative() const { return units_ < 0; }
    QString to_string() const;   // "2.50", "-3", scale digits kept

    friend std::strong_ordering operator<=>(const decimal& a, const decimal& b);
    friend bool operator==(const decimal& a, const decimal& b) { return (a <=> b) == 0; }

private:
    constexpr decimal(qint64 units, int scale) : units_(units), scale_(scale) {}
    qint64 units_ = 0;
    int scale_ = 0;
};

// numerator / denominator rounded to a whole number, a half going to the
// even neighbour (also for negative values). Nullopt when the denominator is
// 0 or the result leaves the qint64 range.
std::optional<qint64> divide_half_even(__int128 numerator, __int128 denominator);

// numerator / denominator (not 0) rounded to a whole number, a half going
// away from zero as shown figures round; wide, so nothing is lost on the
// way.
__int128 divide_half_away(__int128 numerator, __int128 denominator);

// a × b rounded to a whole number, half to even.
std::optional<qint64> multiply_half_even(const decimal& a, const decimal& b);

// amount × percent / 100 rounded to a whole number, half to even.
std::optional<qint64> percent_half_even(qint64 amount, const decimal& percent);

// A stored amount as a whole number, read exactly (never through a
// double): null is 0, integers as they are, a decimal digit for digit with
// its fraction rounded half away from zero, as amounts are shown. Nullopt
// when the value is no number or leaves the qint64 range (a bigint
// column's).
std::optional<qint64> whole_amount(const QVariant& value);
// A figure computed wide (a sum or product of amounts) in the qint64 range
// of an amount column; nullopt past it.
std::optional<qint64> amount_in_range(__int128 wide);
// The same, refusing a figure past the range with db_error
// (amount_range_error) that names `source` and says so plainly, rather
// than letting it wrap.
qint64 checked_amount(__int128 wide, const QString& source);
qint64 checked_amount(const QVariant& value, const QString& source);
// A stored number as a whole number (qint64) when it is one, read exactly,
// else as a double for its decimals (decimal columns come as text on some
// engines); null and no number are 0.
QVariant stored_number(const QVariant& value);

} // namespace kavon
