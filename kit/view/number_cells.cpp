/*
 * Converts between the text of grid cells and numbers. Typed text becomes a decimal, and fixed_of
 * turns that into a whole count of ten-thousandths, on which the rounding, percent and text
 * functions work. Divisions round half to even, and one that yields no result counts as 0.
 */
#include "kit/view/number_cells.h"

namespace kavon::kit {

// Reads the number at the start and stops at the first character that cannot belong to it: "
// -1,250.5kg" gives -1250.5. Commas are skipped only before the point, so "1.2,3" gives 1.2. Text
// without a digit gives a default decimal.
decimal typed_number(const QVariant& value)
{
    const QString t = value.toString();
    int i = 0;
    while (i < t.size() && t.at(i).isSpace())
        ++i;
    QString text;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        text += t.at(i++);
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9') {
            text += c;
            digits = true;
        } else if (c == u',' && !point) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
            text += c;
        } else {
            break;
        }
    }
    if (!digits)
        return {};
    if (text.endsWith(u'.'))
        text.chop(1);
    return decimal::parse(text).value_or(decimal{});
}

QString blank_at_zero_text(const QVariant& value)
{
    const QString t = value.toString().trimmed();
    // The text itself is returned, not the number written anew: "1,200" keeps its comma, while
    // "0.00" becomes empty.
    return typed_number(t).is_zero() ? QString() : t;
}

QString discount_cell(const QString& typed, qint64 amount)
{
    QString t = typed.trimmed();
    qint64 value = 0;
    // A percent sign on either side makes the entry a share of the amount: "10%" of 2500 gives
    // "250". Without one the number stands for itself, rounded to a whole.
    if (t.startsWith(u'%') || t.endsWith(u'%')) {
        if (t.startsWith(u'%'))
            t.remove(0, 1);
        if (t.endsWith(u'%'))
            t.chop(1);
        value = whole(percent_of(amount * fixed_one, fixed_of(typed_number(t))));
    } else {
        value = whole(fixed_of(typed_number(t)));
    }
    return value == 0 ? QString() : QString::number(value);
}

bool number_key(char16_t key, bool percent)
{
    return (key >= u'0' && key <= u'9') || key == 8 || key == u'.' || key == u',' || (percent && key == u'%');
}

fixed fixed_of(const decimal& d)
{
    const int scale = d.scale();
    // 1.25 has units 125 and scale 2, so two steps of ten give 12500. A longer scale is divided
    // down: 0.12345 is 1234.5 ten-thousandths and rounds to 1234.
    if (scale <= 4) {
        qint64 f = d.units();
        for (int i = scale; i < 4; ++i)
            f *= 10;
        return f;
    }
    __int128 divisor = 1;
    for (int i = 4; i < scale; ++i)
        divisor *= 10;
    return divide_half_even(d.units(), divisor).value_or(0);
}

fixed fixed_cell(const field_row& row, const QString& column)
{
    return fixed_of(typed_number(row.value(column)));
}

qint64 whole(fixed f)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return divide_half_even(f, fixed_one).value_or(0);
}

QString fixed_text(fixed f)
{
    const bool negative = f < 0;
    const qint64 a = negative ? -f : f;
    QString t = QString::number(a / fixed_one);
    qint64 frac = a % fixed_one;
    if (frac != 0) {
        // The padding keeps zeros after the point: 20500 leaves 500, which becomes "0500" and then
        // "05", giving "2.05" and not "2.5".
        QString digits = QString::number(frac).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        t += u'.' + digits;
    }
    return negative && f != 0 ? u'-' + t : t;
}

fixed percent_of(fixed base, fixed percent)
{
    // The product of two fixed values can pass 64 bits before the division brings it back, hence
    // the wider type.
    return divide_half_even(__int128(base) * percent, __int128(100) * fixed_one).value_or(0);
}

QString exact_text(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("0");
    const std::optional<decimal> d = decimal::from_variant(v);
    if (!d)
        return v.toString().trimmed();
    QString t = d->to_string();
    // Zeros are cut only after a point: "12.500" becomes "12.5" and "3.00" becomes "3", but "100"
    // stays whole.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

} // namespace kavon::kit
