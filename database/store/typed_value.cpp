/*
 * Decides, before a statement runs, whether a text or value fits its declared column as it stands.
 * value_fault_of is the central path: a text column's value goes through fault_of and then, for a
 * date column, the three date forms, while other values go to number_fault. refused_value_text
 * turns that verdict into a message, and check_searched_text throws on a search text that fault_of
 * refuses. The functions keep no state between calls, so they can be called in any order.
 */
#include "database/store/typed_value.h"

#include <QCalendar>
#include <QVariant>
#include <cmath>
#include <limits>

#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/schema.h"
#include "database/store/store_texts.h"

namespace kavon::store {

bool holds_control_character(QStringView text, bool line_breaks)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (line_breaks && (u == u'\t' || u == u'\n' || u == u'\r'))
            continue;
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return true;
    }
    return false;
}

text_fault fault_of(const column_def& column, QStringView text, bool line_breaks)
{
    if (!column.type.is_text())
        return text_fault::none;
    // Control characters are looked for first, so a text that has one and is also too long is
    // reported as control_character.
    if (holds_control_character(text, line_breaks))
        return text_fault::control_character;
    // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
    // A width of 0 or less sets no limit.
    if (column.type.width > 0 && text.size() > column.type.width)
        return text_fault::too_long;
    return text_fault::none;
}

void check_searched_text(const QString& table, const column_def& column, QStringView text)
{
    // Line breaks are not allowed here, so a search text with a tab is refused although
    // value_fault_of accepts one for storing.
    if (fault_of(column, text) != text_fault::none)
        throw db_error(refused_value_error, QStringLiteral("declared_query"), QStringLiteral("%1.%2").arg(table, column.name));
}

namespace {

// The digits of a field of "yyyy/mm/dd"; -1 when any is not a digit.
int date_field(QStringView text, qsizetype from, qsizetype count)
{
    // Reads without a bounds check: callers run date_shape first, which fixes the length at 10.
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < u'0' || u > u'9')
            return -1;
        n = n * 10 + (u - u'0');
    }
    return n;
}

bool date_shape(QStringView text) { return text.size() == 10 && text.at(4) == u'/' && text.at(7) == u'/'; }

// The last day the period runs give month `month`.
int run_month_end(int month) { return month <= 6 ? 31 : 30; }

} // namespace

bool is_calendar_date(QStringView text)
{
    if (!date_shape(text))
        return false;
    const int year = date_field(text, 0, 4);
    const int month = date_field(text, 5, 2);
    const int day = date_field(text, 8, 2);
    // A field with a non-digit came back as -1 and fails these lower bounds, so it needs no test
    // of its own.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    static const QCalendar jalali(QCalendar::System::Jalali);
    // The year decides the length of month 12: 1399/12/30 passes, 1400/12/30 does not.
    return day <= jalali.daysInMonth(month, year);
}

bool is_period_key(QStringView text)
{
    if (!date_shape(text))
        return false;
    const int month = date_field(text, 5, 2);
    // Only the month's last day matches: 1400/12/30 is a key, 1400/12/29 is not.
    return date_field(text, 0, 4) >= 1 && month >= 1 && month <= 12 && date_field(text, 8, 2) == run_month_end(month);
}

bool is_yearless_date(QStringView text)
{
    if (!date_shape(text) || text.first(4) != u"    ")
        return false;
    const int month = date_field(text, 5, 2);
    const int day = date_field(text, 8, 2);
    return month >= 1 && month <= 12 && day >= 1 && day <= run_month_end(month);
}

namespace {

struct whole_range {
    qint64 low;
    qint64 high;
};

whole_range range_of(column_type::base kind)
{
    using b = column_type::base;
    switch (kind) {
    case b::bit: return {0, 1};
    case b::tinyint: return {0, 255};
    case b::smallint: return {-32768, 32767};
    case b::int_: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default: return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

// The whole digits a numeric column holds (precision less scale); money
// is numeric(19,4).
int whole_digits(const column_type& type)
{
    if (type.kind == column_type::base::money)
        return 15;
    // 0 means no known limit, and number_fault then skips its size test.
    return type.width > 0 ? type.width - type.scale : 0;
}

bool is_number_kind(column_type::base kind)
{
    using b = column_type::base;
    return kind == b::numeric || kind == b::money || kind == b::real || kind == b::float_;
}

value_fault number_fault(const column_def& column, const QVariant& value)
{
    const column_type& type = column.type;
    const bool text = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
    const QString typed = text ? value.toString().trimmed() : QString();
    // Must come before parsing, which would report a blank text as no_number.
    if (text && typed.isEmpty())
        return value_fault::none;
    if (type.is_integer()) {
        const whole_range range = range_of(type.kind);
        bool ok = false;
        qint64 n = 0;
        if (text) {
            n = typed.toLongLong(&ok);
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            // NaN compares false with both bounds, so without this test it would pass as in range.
            if (!std::isfinite(d))
                return value_fault::no_number;
            if (d < double(range.low) || d > double(range.high))
                return value_fault::out_of_range;
            return value_fault::none;
        } else if (value.typeId() == QMetaType::ULongLong) {
            const quint64 u = value.toULongLong(&ok);
            // Tested before the cast, which would turn 2^63 into a negative number.
            if (ok && u > quint64(std::numeric_limits<qint64>::max()))
                return value_fault::out_of_range;
            n = qint64(u);
        } else {
            n = value.toLongLong(&ok);
        }
        // Parsing fails alike for "12a" and for twenty nines, so the text is read again to tell
        // no_number from out_of_range. A value that is not text leaves typed empty and gives
        // no_number.
        if (!ok) {
            // Digits only, beyond 64 bits: too large, not "no number".
            bool digits = !typed.isEmpty();
            for (qsizetype i = typed.startsWith(u'-') ? 1 : 0; i < typed.size(); ++i)
                digits = digits && typed.at(i) >= u'0' && typed.at(i) <= u'9';
            return digits ? value_fault::out_of_range : value_fault::no_number;
        }
        return n < range.low || n > range.high ? value_fault::out_of_range : value_fault::none;
    }
    if (!is_number_kind(type.kind))
        return value_fault::none;
    bool ok = false;
    const double d = text ? typed.toDouble(&ok) : value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return value_fault::no_number;
    const int digits = whole_digits(type);
    // With numeric(5,2) there are 3 whole digits: 999.99 passes, while 1000 and -1000 are out of
    // range.
    if (digits > 0 && std::fabs(d) >= std::pow(10.0, digits))
        return value_fault::out_of_range;
    return value_fault::none;
}

} // namespace

value_fault value_fault_of(const column_def& column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return value_fault::none;
    if (column.type.is_text()) {
        const QString text = value.toString();
        switch (fault_of(column, text, true)) {
        case text_fault::control_character: return value_fault::control_character;
        case text_fault::too_long: return value_fault::too_long;
        case text_fault::none: break;
        }
        // The month-end form counts only in a period_key column: 1400/12/30 is stored there but is
        // no_date in an ordinary date column.
        if (column.date && !is_blank_date(text) && !is_calendar_date(text) && !is_yearless_date(text)
            && !(column.period_key && is_period_key(text)))
            return value_fault::no_date;
        return value_fault::none;
    }
    return number_fault(column, value);
}

QString refused_value_text(const column_def& column, const QVariant& value)
{
    if (value_fault_of(column, value) == value_fault::none)
        return {};
    return texts::invalid_value + u' ' + column.name + u' ' + value.toString().left(40);
}

} // namespace kavon::store
