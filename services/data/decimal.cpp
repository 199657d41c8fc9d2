#include "services/data/decimal.h"

#include <QVariant>
#include <limits>

#include "database/amount_range.h"
#include "database/db_error.h"

namespace kavon {

namespace {

constexpr __int128 pow10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

bool fits(__int128 v)
{
    return v >= std::numeric_limits<qint64>::min() && v <= std::numeric_limits<qint64>::max();
}

} // namespace

std::optional<decimal> decimal::from_units(qint64 units, int scale)
{
    if (scale < 0 || scale > max_scale)
        return std::nullopt;
    return decimal(units, scale);
}

std::optional<decimal> decimal::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    __int128 digits = 0;
    int fraction_digits = 0;
    int significant = 0;
    bool any_digit = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        any_digit = true;
        if (significant > 0 || c != u'0')
            ++significant;
        if (significant > 30)
            return std::nullopt;
        digits = digits * 10 + (c.unicode() - u'0');
        if (point)
            ++fraction_digits;
    }
    if (!any_digit)
        return std::nullopt;

    int exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool exp_negative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            exp_negative = text[i++] == u'-';
        bool exp_digit = false;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            exp_digit = true;
            exponent = exponent * 10 + (text[i].unicode() - u'0');
            if (exponent > 40)
                return std::nullopt;
        }
        if (!exp_digit)
            return std::nullopt;
        if (exp_negative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    int scale = fraction_digits - exponent;
    if (scale < 0) {
        if (scale < -30)
            return std::nullopt;
        digits *= pow10(-scale);
        scale = 0;
    }
    // Trailing zeros beyond the largest scale carry no value.
    while (scale > max_scale && digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    // The sign first: the smallest 64-bit value has no positive twin.
    if (negative)
        digits = -digits;
    if (scale > max_scale || !fits(digits))
        return std::nullopt;
    return decimal(qint64(digits), scale);
}

std::optional<decimal> decimal::from_variant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return decimal();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return decimal(value.toLongLong(), 0);
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const qulonglong v = value.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return decimal(qint64(v), 0);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return parse(QString::number(value.toDouble(), 'g', 15));
    default:
        return parse(value.toString());
    }
}

QString decimal::to_string() const
{
    const bool negative = units_ < 0;
    // Through __int128 so the smallest qint64 negates safely.
    __int128 magnitude = units_;
    if (negative)
        magnitude = -magnitude;
    QString digits = QString::number(qulonglong(magnitude));
    if (scale_ > 0) {
        if (digits.size() <= scale_)
            digits = QString(scale_ - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - scale_, u'.');
    }
    return negative ? u'-' + digits : digits;
}

std::strong_ordering operator<=>(const decimal& a, const decimal& b)
{
    const int scale = std::max(a.scale_, b.scale_);
    const __int128 x = __int128(a.units_) * pow10(scale - a.scale_);
    const __int128 y = __int128(b.units_) * pow10(scale - b.scale_);
    return x <=> y;
}

namespace {

// A quotient's magnitude truncated, its sign, and how its rest compares
// with a half (below -1, at 0, above 1); the denominator not 0.
struct split_quotient {
    bool negative;
    __int128 magnitude;
    int rest;
};
split_quotient split(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    const __int128 twice = (magnitude % denominator) * 2;
    return {negative, magnitude / denominator, twice > denominator ? 1 : twice == denominator ? 0 : -1};
}

} // namespace

std::optional<qint64> divide_half_even(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        return std::nullopt;
    split_quotient q = split(numerator, denominator);
    if (q.rest > 0 || (q.rest == 0 && q.magnitude % 2 != 0))
        ++q.magnitude;
    const __int128 result = q.negative ? -q.magnitude : q.magnitude;
    if (!fits(result))
        return std::nullopt;
    return qint64(result);
}

__int128 divide_half_away(__int128 numerator, __int128 denominator)
{
    split_quotient q = split(numerator, denominator);
    if (q.rest >= 0)
        ++q.magnitude;
    return q.negative ? -q.magnitude : q.magnitude;
}

std::optional<qint64> multiply_half_even(const decimal& a, const decimal& b)
{
    return divide_half_even(__int128(a.units()) * b.units(), pow10(a.scale() + b.scale()));
}

std::optional<qint64> percent_half_even(qint64 amount, const decimal& percent)
{
    return divide_half_even(__int128(amount) * percent.units(), pow10(percent.scale()) * 100);
}

namespace {

// A number read as decimal::from_variant reads it, a text's trailing
// fraction zeros first dropped, so that the widest amount written with
// decimals still reads.
std::optional<decimal> number_of(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString || value.isNull())
        return decimal::from_variant(value);
    QString t = value.toString().trimmed();
    if (t.contains(u'.') && !t.contains(u'e', Qt::CaseInsensitive)) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return decimal::parse(t);
}

// A decimal text's whole part and the first digit of its fraction, which
// alone decides half away from zero; nullopt for a text of another form.
std::optional<qint64> whole_of_text(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = QStringView(text).left(point), fraction = QStringView(text).mid(point + 1);
    bool digit = false;
    for (const QChar c : fraction) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digit = true;
    }
    const bool negative = whole.startsWith(u'-');
    const QStringView digits = negative || whole.startsWith(u'+') ? whole.mid(1) : whole;
    if (digits.isEmpty() && !digit)
        return std::nullopt;
    __int128 r = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        r = r * 10 + (c.unicode() - u'0');
        if (r > __int128(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
    }
    if (!fraction.isEmpty() && fraction.front() >= u'5')
        ++r;
    return amount_in_range(negative ? -r : r);
}

} // namespace

std::optional<qint64> whole_amount(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && !value.isNull()) {
        const QString t = value.toString().trimmed();
        if (t.contains(u'.') && !t.contains(u'e', Qt::CaseInsensitive))
            return whole_of_text(t);
    }
    const std::optional<decimal> d = decimal::from_variant(value);
    if (!d)
        return std::nullopt;
    // A whole number, as most stored amounts are, as it stands.
    if (d->scale() == 0)
        return d->units();
    return amount_in_range(divide_half_away(d->units(), pow10(d->scale())));
}

std::optional<qint64> amount_in_range(__int128 wide)
{
    if (!fits(wide))
        return std::nullopt;
    return qint64(wide);
}

qint64 checked_amount(__int128 wide, const QString& source)
{
    if (const std::optional<qint64> v = amount_in_range(wide))
        return *v;
    throw db_error(amount_range_error, source, amount_range_text);
}

QVariant stored_number(const QVariant& value)
{
    const std::optional<decimal> d = number_of(value);
    if (!d) {
        // Decimals beyond what a decimal holds: as a double.
        bool ok = false;
        const double v = value.toString().toDouble(&ok);
        return ok ? QVariant(v) : QVariant(qint64(0));
    }
    if (d->scale() == 0)
        return d->units();
    if (d->units() % qint64(pow10(d->scale())) == 0)
        return d->units() / qint64(pow10(d->scale()));
    return d->to_string().toDouble();
}

qint64 checked_amount(const QVariant& value, const QString& source)
{
    if (const std::optional<qint64> v = whole_amount(value))
        return *v;
    throw db_error(amount_range_error, source, amount_range_text);
}

} // namespace kavon
