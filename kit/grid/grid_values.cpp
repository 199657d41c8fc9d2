/*
 * Turns cell values and typed texts into numbers, and totals into grouped text. cell_number takes
 * what is_number accepts as it stands and sends other values through leading_number, which answers
 * 0 instead of reporting an error. Both format_total overloads group thousands and show at least
 * one decimal; the whole-number one never passes through double, so long totals keep their digits.
 * No state is kept between calls.
 */
#include "kit/grid/grid_values.h"

#include <QMetaType>
#include <cmath>
#include <limits>

namespace kavon::kit {

bool is_number(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return !value.isNull();
    default:
        return false;
    }
}

double leading_number(const QString& text)
{
    QByteArray number;
    bool digits = false, point = false, exponent = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        // A character outside Latin-1 becomes 0 here and so ends the number.
        const char a = c.toLatin1();
        if (a >= '0' && a <= '9') {
            number += a;
            digits = true;
        } else if ((a == '+' || a == '-') && (number.isEmpty() || number.endsWith('e'))) {
            number += a;
        } else if (a == '.' && !point && !exponent) {
            number += a;
            point = true;
        } else if ((a == 'e' || a == 'E' || a == 'd' || a == 'D') && digits && !exponent) {
            number += 'e';
            exponent = true;
        } else {
            break;
        }
    }
    // An exponent or sign without digits after it takes no part.
    while (!number.isEmpty() && (number.endsWith('e') || number.endsWith('+') || number.endsWith('-')))
        number.chop(1);
    if (!digits)
        return 0;
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

qint64 leading_whole_number(const QString& typed)
{
    const QString text = typed.trimmed();
    qint64 value = 0;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        const int digit = ch.unicode() - '0';
        // Tested before multiplying, so value never overflows: after 922337203685477580 a 7 still
        // fits, while an 8 ends the number.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            break;
        value = value * 10 + digit;
    }
    return value;
}

double cell_number(const QVariant& value)
{
    if (is_number(value))
        return value.toDouble();
    if (value.isNull())
        return 0;
    return leading_number(value.toString());
}

QString format_total(qint64 total)
{
    // Through __int128 so the smallest qint64 negates safely.
    const __int128 wide = total;
    QString whole = QString::number(qulonglong(wide < 0 ? -wide : wide));
    // Working from the right keeps the remaining positions valid: "1234567" becomes "1234,567",
    // then "1,234,567".
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (total < 0 ? QStringLiteral("-") : QString()) + whole + QStringLiteral(".0");
}

QString format_total(double total)
{
    const double rounded = std::round(total * 100.0) / 100.0;
    QString digits = QString::number(std::fabs(rounded), 'f', 2);
    if (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);   // at least one decimal, at most two
    const int dot = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(dot);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    // Taken from the rounded value, so -0.001 shows as "0.0" without a minus.
    const bool negative = rounded < 0;
    return (negative ? QStringLiteral("-") : QString()) + whole + digits.mid(dot);
}

} // namespace kavon::kit
