/*
 * Turns a QVariant into print text by working on decimal digits held as strings, so the layout
 * step adds no binary rounding. format_value first asks number_text for the value as plain decimal
 * text; an empty answer sends the value to plain_text instead. It then picks a section of the
 * format by whether the number is zero, negative or positive, and apply_section rounds it with
 * round_text and lays the digits out. The functions keep no state between calls.
 */
#include "services/reports/number_format.h"

#include <cmath>
#include <limits>

#include <QLocale>
#include <QStringList>

namespace kavon {

namespace {

// A number as sign, integer digits and fraction digits.
struct decimal {
    bool negative = false;
    QString int_digits;    // no sign, at least "0"
    QString frac_digits;   // exactly as many as asked
};

bool is_integer_type(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    // Bool lands here too, so number_text finds no number in it and format_value prints its text.
    default:
        return false;
    }
}

// Splits a decimal text ("-123.456") into parts rounded half away from zero
// to `places` fraction digits. Exact: works on the digits themselves.
bool round_text(QString text, int places, decimal& out)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    decimal d;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        d.negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    const int dot = text.indexOf(QLatin1Char('.'));
    QString ip = dot < 0 ? text : text.left(dot);
    QString fp = dot < 0 ? QString() : text.mid(dot + 1);
    if (ip.isEmpty() && fp.isEmpty())
        return false;
    for (const QChar c : ip + fp)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    if (ip.isEmpty())
        ip = QStringLiteral("0");
    // The first dropped digit alone decides: "2.345" to 2 places has fp "345", whose third digit 5
    // turns "234" into "235", split again below into 2 and 35. The sign plays no part, so -2.5
    // goes to -3.
    bool round_up = fp.size() > places && fp.at(places) >= QLatin1Char('5');
    fp = fp.left(places).leftJustified(places, QLatin1Char('0'));
    QString digits = ip + fp;
    if (round_up) {
        int i = digits.size() - 1;
        while (i >= 0) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit, as when "9.99" is cut to 1 place: "99" became "00",
        // and the added 1 makes "100", that is 10.0.
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    d.int_digits = digits.left(digits.size() - places);
    d.frac_digits = digits.right(places);
    while (d.int_digits.size() > 1 && d.int_digits.startsWith(QLatin1Char('0')))
        d.int_digits.remove(0, 1);
    if (d.int_digits.isEmpty())
        d.int_digits = QStringLiteral("0");
    out = d;
    return true;
}

// The value as exact decimal text, or empty when it is not a number.
QString number_text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (is_integer_type(value))
        return value.toString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return {};
        // Shortest text that reads back as the same double: no binary noise.
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString t = value.toString().trimmed();
        decimal probe;
        // The probe tests the syntax and its rounded result is dropped; the text goes back with
        // all its digits, so a 20-digit number loses none of them in a double.
        if (round_text(t, 0, probe))
            return t;
        bool ok = false;
        const double d = t.toDouble(&ok);   // exponent forms
        if (ok && std::isfinite(d))
            return QString::number(d, 'f', QLocale::FloatingPointShortest);
        return {};
    }
    return {};
}

bool is_zero(const decimal& d)
{
    for (const QChar c : d.int_digits + d.frac_digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

QString apply_section(const QString& number, const QString& section, bool show_sign)
{
    // Placeholders run from the first to the last of # 0 , . in the section.
    const QString placeholders = QStringLiteral("#0,.");
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i)
        if (placeholders.contains(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return section;   // a literal-only format
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);
    const int dot = body.indexOf(QLatin1Char('.'));
    const QString int_part = dot < 0 ? body : body.left(dot);
    const QString frac_part = dot < 0 ? QString() : body.mid(dot + 1);
    const bool grouping = int_part.contains(QLatin1Char(','));
    const int min_int = int_part.count(QLatin1Char('0'));
    const int min_frac = frac_part.count(QLatin1Char('0'));
    // '0' sets the digits that must show and '#' adds ones that may: "0.0#" rounds to 2 places and
    // keeps at least 1, so 2.5 prints as "2.5" and 2.456 as "2.46".
    const int max_frac = min_frac + frac_part.count(QLatin1Char('#'));

    decimal d;
    if (!round_text(number, max_frac, d))
        return number;
    QString ip = d.int_digits;
    // Without a '0' before the point a zero integer part vanishes: 0.5 in "#.##" prints as ".5".
    if (ip == QLatin1String("0") && min_int == 0)
        ip.clear();
    while (ip.size() < min_int)
        ip.prepend(QLatin1Char('0'));
    // Commas go in from the right, so the positions still to come do not shift: "1234567" gets one
    // at 4, then one at 1.
    if (grouping)
        for (int i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, QLatin1Char(','));
    QString fp = d.frac_digits;
    while (fp.size() > min_frac && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    QString out = ip;
    if (!fp.isEmpty())
        out += QLatin1Char('.') + fp;
    // The test runs on the rounded digits, so -0.4 in "0" prints as "0" without a minus. The sign
    // stands after the prefix, next to the digits.
    if (show_sign && d.negative && !is_zero(d) && !out.isEmpty())
        out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

} // namespace

QString plain_text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const QString t = number_text(value);
        return t.isEmpty() ? value.toString() : t;
    }
    return value.toString();
}

QString format_value(const QVariant& value, const QString& format)
{
    if (format.isEmpty() || format == QLatin1String("@"))
        return plain_text(value);
    const QString number = number_text(value);
    if (number.isEmpty())
        return plain_text(value);
    const QStringList sections = format.split(QLatin1Char(';'));
    decimal d;
    // Zero is judged at 15 places, before the section's own rounding. So -0.4 in "0;(0)" still
    // counts as negative and prints as "(0)".
    round_text(number, 15, d);
    const bool negative = d.negative && !is_zero(d);
    const bool zero = is_zero(d);
    if (zero && sections.size() >= 3)
        return apply_section(number, sections[2], false);
    if (negative && sections.size() >= 2) {
        QString abs = number;
        // The text of a negative number starts with '-'; it is cut off because the second section
        // supplies its own marks. If that section is empty, nothing is printed.
        abs.remove(0, 1);
        return apply_section(abs, sections[1], false);
    }
    return apply_section(number, sections[0], true);
}

} // namespace kavon
