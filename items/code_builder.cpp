/*
 * Proposes an item's code and name from its four picked classification texts. The settings row
 * decides the shape: with no width set the code is the serial after the company's largest,
 * otherwise each text is turned into its list number, the numbers are joined with the separator,
 * and a serial counted within that classification closes the code. The database is only read, so a
 * proposed code is not reserved for the caller.
 */
#include "items/code_builder.h"

#include <limits>

#include "database/connection.h"

namespace kavon::items {

namespace {

// Indexed like classification, so a change of order here would look texts up in the wrong list.
const int list_codes[4] = {15, 16, 37, 38};

// The leading digits of a text as a number; 0 when there are none, nullopt
// when they do not fit.
std::optional<qint64> leading_digits(const QString& text)
{
    const QString t = text.trimmed();
    qint64 v = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int d = c.unicode() - '0';
        // Tested before multiplying, since signed overflow is undefined and could not be detected
        // afterwards.
        if (v > (std::numeric_limits<qint64>::max() - d) / 10)
            return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

} // namespace

code_settings read_code_settings(connection& conn, short company)
{
    code_settings s;
    const auto rows = conn.rows(
        QStringLiteral("SELECT tabag, band, band1, band2, counter, separator FROM stock_setup WHERE company = ?"), {company});
    // Without a row all widths stay 0, so composed() is false and codes are plain serials.
    if (rows.empty())
        return s;
    const QVariantList& r = rows.front();
    s.tabag = r[0].toInt();
    s.band = r[1].toInt();
    s.band1 = r[2].toInt();
    s.band2 = r[3].toInt();
    s.counter = r[4].toInt();
    s.separator = r[5].toString().trimmed();
    return s;
}

QString code_part(const QString& list_number, const QString& separator)
{
    const std::optional<qint64> n = leading_digits(list_number);
    if (!n || *n == 0)
        return QString();
    return list_number + separator;
}

std::optional<QString> next_serial(const std::optional<QString>& highest, int counter, bool composed)
{
    counter = std::max(counter, 0);
    qint64 last = 0;
    if (highest) {
        // With counter 4, a highest code of "3_12_0041" gives "0041", read as 41, and the serial
        // becomes "0042".
        const QString counted = composed ? (counter == 0 ? QString() : highest->right(counter)) : *highest;
        const std::optional<qint64> n = leading_digits(counted);
        if (!n || *n == std::numeric_limits<qint64>::max())
            return std::nullopt;
        last = *n;
    }
    return QString::number(last + 1).rightJustified(counter, QLatin1Char('0'));
}

std::optional<QString> build_code(connection& conn, short company, const code_settings& settings,
                                  const classification& picked)
{
    if (!settings.composed()) {
        // MAX over no rows yields null, which becomes nullopt and starts the serial at 1.
        const QVariant highest = conn.scalar(QStringLiteral("SELECT MAX(number) FROM stock_part WHERE company = ?"), {company});
        return next_serial(highest.isNull() || !highest.isValid() ? std::nullopt : std::optional<QString>(highest.toString()),
                           settings.counter, false);
    }
    QString code;
    for (int i = 0; i < 4; ++i) {
        const QVariant radif = conn.scalar(
            QStringLiteral("SELECT radif FROM list_group WHERE code = ? AND company = ? AND explain = ?"),
            {list_codes[i], company, picked[i].trimmed()});
        // An entry not found adds nothing and the rest close up: numbers 3, 12, none and 5 with
        // "_" give "3_12_5_".
        if (radif.isValid() && !radif.isNull())
            code += code_part(radif.toString(), settings.separator);
    }
    const QVariant highest = conn.scalar(
        QStringLiteral("SELECT MAX(number) FROM stock_part WHERE company = ? AND tabag = ? AND band = ? AND band1 = ? "
                       "AND band2 = ?"),
        {company, picked[0].trimmed(), picked[1].trimmed(), picked[2].trimmed(), picked[3].trimmed()});
    const std::optional<QString> serial = next_serial(
        highest.isNull() || !highest.isValid() ? std::nullopt : std::optional<QString>(highest.toString()),
        settings.counter, true);
    if (!serial)
        return std::nullopt;
    return code + *serial;
}

// An empty part still leaves its blank, so two blanks stand where sub-group 2 is empty.
QString build_name(const classification& picked, const QString& country)
{
    return picked[0].trimmed() + QLatin1Char(' ') + picked[1].trimmed() + QLatin1Char(' ') + picked[2].trimmed()
         + QLatin1Char(' ') + picked[3] + QLatin1Char(' ') + country.trimmed();
}

} // namespace kavon::items
