/*
 * Turns the text of an item's boxes into stored column values and back. Everything is chosen by
 * column name: columns with decimals according to the schema, the fixed set of whole-number
 * columns, and the rest as text. stored_value() reads a box, shown_text() writes one that has been
 * left, and entry_text() turns that shown text into what is edited. All number reading goes
 * through leading_digits(), so digits and separators are normalised in one place.
 */
#include "items/item_values.h"

#include <QSet>
#include <cmath>

#include "database/schema.h"
#include <QLocale>
#include <QRegularExpression>
#include "services/reports/number_format.h"

namespace kavon::items {

namespace {

// Membership decides two things: stored_value() gives a 64-bit integer for these columns, and
// pattern_of() groups their digits unless the column has an earlier case of its own.
const QSet<QString>& whole_columns()
{
    static const QSet<QString> c{QStringLiteral("price"),     QStringLiteral("min_inv"),   QStringLiteral("max_inv"),
                                 QStringLiteral("limit_inv"), QStringLiteral("order_inv"), QStringLiteral("gardesh"),
                                 QStringLiteral("max_kharid"), QStringLiteral("last_kharid"), QStringLiteral("max_sale"),
                                 QStringLiteral("last_sale")};
    return c;
}

// Maps the Persian block (U+06F0 to U+06F9) and the Arabic-Indic block (U+0660 to U+0669) by
// offset: U+06F5 lies 5 past its zero and becomes '5'. Other characters come back unchanged.
QChar ascii_digit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    return c;
}

// Half away from zero to `decimals` places, as the boxes' patterns round.
double rounded(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// The number pattern of a column. An empty result tells shown_text() to bypass pattern formatting.
QString pattern_of(const QString& column)
{
    if (column == QLatin1String("standard"))
        return QStringLiteral("###,##0.0#");
    if (column == QLatin1String("zarib1") || column == QLatin1String("zarib2"))
        return QStringLiteral("####.##");
    if (column == QLatin1String("arzesh_number"))
        return QStringLiteral("##");
    if (column == QLatin1String("quantity") || column == QLatin1String("f_quantity"))
        return QStringLiteral("###,###.##");
    // Has to come before the whole_columns() test: "gardesh" is in that set too and would
    // otherwise be shown with group separators.
    if (column == QLatin1String("gardesh"))
        return QString();
    if (whole_columns().contains(column))
        return QStringLiteral("###,###");
    return QString();
}

} // namespace

QString cleaned_text(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('\t')).remove(QLatin1Char('\r'));
    return t.trimmed();
}

namespace {

// The number a text begins with, as plain digits (a point and a sign kept),
// separators left out.
QString leading_digits(const QString& text)
{
    // "1,250.5 kg" gives "1250.5": separators are skipped, and the blank ends the reading. A
    // second point or a minus after a digit ends it as well. The result can be empty or a lone
    // sign or point, so callers have to allow for that.
    QString digits;
    bool point = false;
    for (QChar c : text.trimmed()) {
        c = ascii_digit(c);
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == QLatin1Char(',') || c == QChar(0x066C))
            continue;
        else if ((c == QLatin1Char('.') || c == QChar(0x066B)) && !point) {
            point = true;
            digits += QLatin1Char('.');
        } else if (c == QLatin1Char('-') && digits.isEmpty())
            digits += c;
        else
            break;
    }
    return digits;
}

} // namespace

std::optional<double> leading_number(const QString& text)
{
    bool ok = false;
    const double v = leading_digits(text).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {

// The decimals a decimal column of the item keeps (numeric(p,s)'s s); 0
// for the other columns.
int scale_of(const QString& column)
{
    // The table is looked up once, at the first call. An unknown table or column also gives 0,
    // which callers take as "not a decimal column".
    static const table_def* items = schema::year().find(QStringLiteral("stock_part"));
    const column_def* c = items ? items->column(column) : nullptr;
    return c && c->type.kind == column_type::base::numeric ? c->type.scale : 0;
}

// A number's plain text ("-1234.5"): a real as its shortest text, the
// zeros after its last decimal left out; empty for no number.
QString plain_number(const QVariant& value)
{
    // The 'f' format never writes an exponent, which the expression below would reject. Values
    // that are not doubles keep their own text, so digits beyond a double's precision survive.
    QString t = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest)
                                                    : value.toString().trimmed();
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$"));
    // The expression lets either side of the point be empty (".5", "5."), so it also matches "-"
    // and ".", which are turned away by name.
    if (t.isEmpty() || !number.match(t).hasMatch() || t == QLatin1String("-") || t == QLatin1String("."))
        return {};
    // Zeros are dropped only behind a point: "12.50" becomes "12.5" and "12.00" becomes "12",
    // while "1200" keeps its zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

int decimals_of(const QString& plain)
{
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(plain.size() - point - 1);
}

// `pattern` with room after its point for every decimal of `plain`.
QString pattern_holding(const QString& pattern, const QString& plain)
{
    // Patterns only grow here. "####.##" with "1.2345" shows 2 decimals but 4 are held, so two
    // places are added, giving "####.####"; "##" with "9.5" gains the point as well and becomes
    // "##.#".
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const int shown = point < 0 ? 0 : int(pattern.size() - point - 1);
    const int held = decimals_of(plain);
    if (held <= shown)
        return pattern;
    return (point < 0 ? pattern + QLatin1Char('.') : pattern) + QString(held - shown, QLatin1Char('#'));
}

} // namespace

// The type of the result depends on the column: plain digits as text for a decimal column (integer
// 0 when no number is typed), a qint64 for a whole column, a string for the others. An invalid
// QVariant means that the number does not fit, which a caller must keep apart from 0.
QVariant stored_value(const QString& column, const QString& text)
{
    if (const int scale = scale_of(column); scale > 0) {
        // A decimal column takes the number exactly, up to its decimals
        // and whole digits; more give no value.
        const QString digits = leading_digits(text);
        if (digits.isEmpty() || digits == QLatin1String("-") || digits == QLatin1String("."))
            return QVariant(qlonglong(0));
        QString plain = plain_number(digits);
        // Gives the number a digit before its point: ".5" becomes "0.5" and "-.5" becomes "-0.5".
        if (plain.startsWith(QLatin1String("-.")))
            plain.insert(1, QLatin1Char('0'));
        else if (plain.startsWith(QLatin1Char('.')))
            plain.prepend(QLatin1Char('0'));
        const qsizetype point = plain.indexOf(QLatin1Char('.'));
        QString whole = point < 0 ? plain : plain.left(point);
        whole.remove(QLatin1Char('-'));
        // Leading zeros do not use up the column's width: "007" counts as one digit. The last zero
        // stays, so "0.5" has the whole part "0".
        while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
            whole.remove(0, 1);
        // scale_of() has already found this table and column, or scale would be 0. For a
        // numeric(7,2), 7 - 2 leaves five whole digits: 99999.99 fits, 100000 gives no value.
        // Trailing zeros are gone by now, so "1.500" passes as "1.5".
        const column_def* c = schema::year().find(QStringLiteral("stock_part"))->column(column);
        if (plain.isEmpty() || decimals_of(plain) > scale || whole.size() > c->type.width - scale)
            return {};
        return plain;
    }
    if (whole_columns().contains(column)) {
        // A whole number is read exactly, all its digits kept; one with a
        // fraction is rounded.
        bool whole = false;
        // toLongLong() fails on a point, so "1250" returns here without passing through a double,
        // and "1250.5" goes on to the rounding below.
        const qint64 exact = leading_digits(text).toLongLong(&whole);
        if (whole)
            return exact;
        // Beyond 64 bits: no value.
        if (const QString digits = plain_number(leading_digits(text)); !digits.isEmpty()) {
            // Only the part before the point is tested: "9223372036854775808.5" is one past the
            // largest qint64 and gives no value.
            bool fits = false;
            digits.split(QLatin1Char('.')).front().toLongLong(&fits);
            if (!fits && digits.split(QLatin1Char('.')).front() != QLatin1String("-"))
                return {};
        }
        // "1250.5" is stored as 1251. A text that begins with no number, such as a blank box, is
        // stored as 0.
        const std::optional<double> v = leading_number(text);
        return qint64(v ? rounded(*v, 0) : 0);
    }
    if (column == QLatin1String("name") || column == QLatin1String("iran_code"))
        return cleaned_text(text);
    return text.trimmed();
}

QString shown_text(const QString& column, const QVariant& value)
{
    const QString pattern = pattern_of(column);
    if (pattern.isEmpty()) {
        // The one number without a pattern: written as a bare integer, with null kept blank
        // instead of becoming 0.
        if (column == QLatin1String("gardesh"))
            return value.isNull() ? QString() : QString::number(value.toLongLong());
        return value.toString().trimmed();
    }
    const bool factor = column == QLatin1String("zarib1") || column == QLatin1String("zarib2");
    // Empty values are answered before any formatting, each in its column's own blank form: "0.0"
    // for the standard price, a lone point for the factors, nothing for the rest.
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return column == QLatin1String("standard") ? QStringLiteral("0.0") : factor ? QStringLiteral(".") : QString();
    // A decimal shows every decimal it holds, also past its pattern's.
    const QString exact = scale_of(column) > 0 ? plain_number(value) : QString();
    // If the standard price holds 1234.567, its pattern grows to "###,##0.0##" and the third
    // decimal stays visible. A value that is not plain digits leaves `exact` empty and is
    // formatted by the unchanged pattern.
    QString out = !exact.isEmpty() ? format_value(exact, pattern_holding(pattern, exact)) : format_value(value, pattern);
    // The factors' pattern always shows its point.
    if (factor) {
        // "0.5" becomes ".5" and "12" becomes "12.". A plain "0" loses its zero first and then
        // gains the point, so it reads "." just like an empty factor.
        if (out.startsWith(QLatin1Char('0')))
            out.remove(0, 1);
        if (!out.contains(QLatin1Char('.')))
            out += QLatin1Char('.');
    }
    return out;
}

QString entry_text(const QString& column, const QString& shown)
{
    // A blank box stays blank while edited and does not turn into a 0.
    if (shown.trimmed().isEmpty())
        return QString();
    if (column == QLatin1String("zarib1") || column == QLatin1String("zarib2"))
        return shown;
    const std::optional<double> v = leading_number(shown);
    if (!v)
        return shown;
    // A decimal column's number is edited with every decimal it has.
    if (scale_of(column) > 0) {
        // The decimals can be read back from the shown text because shown_text() widened its
        // pattern to hold them: "1,234.567" gives "1234.567" here.
        const QString exact = plain_number(leading_digits(shown));
        for (const auto& [c, pattern] : {std::pair{"standard", "#########0.0#"}, std::pair{"arzesh_number", "##"}})
            if (column == QLatin1String(c))
                return exact.isEmpty() ? format_value(*v, QLatin1String(pattern))
                                       : format_value(exact, pattern_holding(QLatin1String(pattern), exact));
    }
    // Without group separators, so "1,250" is edited as "1250".
    return format_value(*v, QStringLiteral("######"));
}

} // namespace kavon::items
