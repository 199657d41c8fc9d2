#include "items/item_values.h"

#include <QSet>
#include <cmath>

#include "services/reports/number_format.h"

namespace kavon::items {

namespace {

const QSet<QString>& whole_columns()
{
    static const QSet<QString> c{QStringLiteral("price"),     QStringLiteral("min_inv"),   QStringLiteral("max_inv"),
                                 QStringLiteral("limit_inv"), QStringLiteral("order_inv"), QStringLiteral("gardesh"),
                                 QStringLiteral("max_kharid"), QStringLiteral("last_kharid"), QStringLiteral("max_sale"),
                                 QStringLiteral("last_sale")};
    return c;
}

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

QVariant stored_value(const QString& column, const QString& text)
{
    if (whole_columns().contains(column)) {
        // A whole number is read exactly, all its digits kept; one with a
        // fraction is rounded.
        bool whole = false;
        const qint64 exact = leading_digits(text).toLongLong(&whole);
        if (whole)
            return exact;
        const std::optional<double> v = leading_number(text);
        return qint64(v ? rounded(*v, 0) : 0);
    }
    if (column == QLatin1String("standard")) {
        const std::optional<double> v = leading_number(text);
        return v ? rounded(*v, 2) : 0.0;
    }
    if (column == QLatin1String("zarib1") || column == QLatin1String("zarib2") || column == QLatin1String("arzesh_number")
        || column == QLatin1String("quantity") || column == QLatin1String("f_quantity"))
        return leading_number(text).value_or(0.0);
    if (column == QLatin1String("name") || column == QLatin1String("iran_code"))
        return cleaned_text(text);
    return text.trimmed();
}

QString shown_text(const QString& column, const QVariant& value)
{
    const QString pattern = pattern_of(column);
    if (pattern.isEmpty()) {
        if (column == QLatin1String("gardesh"))
            return value.isNull() ? QString() : QString::number(value.toLongLong());
        return value.toString().trimmed();
    }
    const bool factor = column == QLatin1String("zarib1") || column == QLatin1String("zarib2");
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return column == QLatin1String("standard") ? QStringLiteral("0.0") : factor ? QStringLiteral(".") : QString();
    QString out = format_value(value, pattern);
    // The factors' pattern always shows its point.
    if (factor) {
        if (out.startsWith(QLatin1Char('0')))
            out.remove(0, 1);
        if (!out.contains(QLatin1Char('.')))
            out += QLatin1Char('.');
    }
    return out;
}

QString entry_text(const QString& column, const QString& shown)
{
    if (shown.trimmed().isEmpty())
        return QString();
    if (column == QLatin1String("zarib1") || column == QLatin1String("zarib2"))
        return shown;
    const std::optional<double> v = leading_number(shown);
    if (!v)
        return shown;
    if (column == QLatin1String("standard"))
        return format_value(*v, QStringLiteral("#########0.0#"));
    if (column == QLatin1String("arzesh_number"))
        return format_value(*v, QStringLiteral("##"));
    return format_value(*v, QStringLiteral("######"));
}

} // namespace kavon::items
