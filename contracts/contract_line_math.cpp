/*
 * Turns cell texts into whole hundredths, computes with integers and turns the result back into
 * text, so no binary fraction enters a goods line. `hundredths` reads the text, `line_amount` and
 * `line_fee` combine two such values through one rounding helper, and `hundredths_text` writes a
 * value for the cell.
 */
#include "contracts/contract_line_math.h"

#include <limits>

namespace kavon::contracts {

namespace {

// a / b rounded half to even, b > 0.
qint64 divide_half_even(__int128 a, __int128 b)
{
    const bool negative = a < 0;
    if (negative)
        a = -a;
    __int128 q = a / b;
    const __int128 r = a % b;
    if (r * 2 > b || (r * 2 == b && (q % 2) == 1))
        ++q;
    return qint64(negative ? -q : q);
}

} // namespace

// Collects digits and counts those after the first decimal mark; other characters are skipped, and
// a minus counts only before the first digit. "2.5" gives digits 25 with one decimal, then 250.
qint64 hundredths(const QString& text)
{
    QString digits;
    int decimals = -1;
    bool negative = false;
    for (const QChar c : text.trimmed()) {
        if (c.isDigit()) {
            digits += QChar(u'0' + c.digitValue());
            if (decimals >= 0)
                ++decimals;
        } else if ((c == u'.' || c == u'\u066B') && decimals < 0) {
            decimals = 0;
        } else if (c == u'-' && digits.isEmpty()) {
            negative = true;
        }
    }
    // Thirty digits stay below 10^30, and two more places below 10^32, which 128 bits hold.
    if (digits.isEmpty() || digits.size() > 30)
        return 0;
    const int places = decimals < 0 ? 0 : decimals;
    __int128 value = 0;
    for (const QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    __int128 out;
    if (places <= 2) {
        out = value;
        for (int i = places; i < 2; ++i)
            out *= 10;
    } else {
        __int128 scale = 1;
        for (int i = 2; i < places; ++i)
            scale *= 10;
        out = divide_half_even(value, scale);
    }
    const __int128 limit = __int128(std::numeric_limits<qint64>::max());
    if (out > limit)
        return 0;
    return qint64(negative ? -out : out);
}

qint64 whole_half_even(qint64 h) { return divide_half_even(h, 100); }

std::optional<qint64> line_amount(const QString& quantity, const QString& fee)
{
    // Two values in hundredths multiply to ten-thousandths: 2.5 × 1 is 250 × 100 = 25000, which is
    // 2.5 and rounds to 2.
    const __int128 product = __int128(hundredths(quantity)) * hundredths(fee);   // in 1/10000
    const qint64 amount = divide_half_even(product, 10000);
    if (amount > 999999999999LL)
        return std::nullopt;
    return amount;
}

std::optional<qint64> line_fee(const QString& amount, const QString& quantity, bool& unchanged)
{
    const qint64 q = hundredths(quantity);
    unchanged = q == 0;
    if (unchanged)
        return std::nullopt;
    // amount (whole) ÷ quantity (hundredths), in hundredths: amount × 10000 / q.
    const __int128 a = __int128(hundredths(amount)) * 100;
    // The divisor must be positive, so a negative quantity is negated and the sign moved to the
    // result. Amount 10 with quantity 3: 100000 / 300 gives 333, shown as 3.33.
    const qint64 fee = q > 0 ? divide_half_even(a, q) : -divide_half_even(a, -q);
    if (fee > 99999999999LL)
        return std::nullopt;
    return fee;
}

QString hundredths_text(qint64 h)
{
    // The sign is taken off first, because -5 / 100 is 0 and would lose it; -5 comes out as
    // "-0.05".
    const bool negative = h < 0;
    const qint64 a = negative ? -h : h;
    QString out = QString::number(a / 100);
    if (const qint64 cents = a % 100; cents != 0) {
        QString frac = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (frac.endsWith(u'0'))
            frac.chop(1);
        out += u'.' + frac;
    }
    return negative ? u'-' + out : out;
}

} // namespace kavon::contracts
