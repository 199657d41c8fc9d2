/*
 * Checks typed Persian dates, converts Gregorian ones and builds the text stamps and day ranges
 * that logs are queried by. Dates travel as "yyyy/mm/dd" text, whose fixed width makes text order
 * the same as date order; the range code depends on that. Calendar arithmetic is left to Qt's
 * Jalali calendar. A problem is reported as a message text, and an empty text means the date is
 * accepted.
 */
#include "services/data/persian_date.h"

#include <QCalendar>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "database/store/typed_value.h"
#include "services/data/text_helpers.h"

namespace kavon {

namespace {

// Month names as screens store and compare them (Arabic yeh).
const QString month_names[12] = {
    QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
    QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
    QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
    QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند"),
};

const QCalendar& jalali()
{
    static const QCalendar calendar(QCalendar::System::Jalali);
    return calendar;
}

// Part of the text at a 0-based position; shorter (or empty) past the end.
QString field(const QString& text, int from, int length)
{
    return from < text.size() ? text.mid(from, length) : QString();
}

// The number a short field of a masked box holds: blanks are skipped and
// reading stops at the first other character that is not a digit; no digit
// at all reads as 0. A sign or a point is not a digit, so "-1" and ".5" are 0.
int field_value(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Stops long digit runs before the next multiplication could overflow the int.
        if (value > 100000)
            break;
    }
    return value;
}

// Expects a month from 1 to 12, which date_text_problem has tested before it calls this.
int last_day(int month, const QString& year_field)
{
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    // Esfand: 30 days in a leap year, 29 otherwise. Without a whole year
    // the box cannot know, so it lets the 30th through.
    bool ok = year_field.size() == 4;
    for (const QChar c : year_field)
        ok = ok && c >= u'0' && c <= u'9';
    // A year of "0000" also counts as unknown and allows day 30.
    const int year = ok ? year_field.toInt() : 0;
    return year > 0 ? jalali().daysInMonth(12, year) : 30;
}

QString two_digits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

bool is_empty_date_text(const QString& text)
{
    return text == empty_date_text || text == empty_date_digits;
}

QString date_text_problem(const QString& text)
{
    if (is_empty_date_text(text))
        return {};

    // A wholly blank year passes here, while one to three characters are refused. The fields are
    // cut at the fixed positions 0, 5 and 8 of the mask.
    const QString year = trim_blanks(field(text, 0, 4));
    if (!year.isEmpty() && year.size() < 4)
        return date_messages::year_digits;

    const QString month_field = field(text, 5, 2);
    const int month = field_value(month_field);
    if (month > 12 || month <= 0)
        return date_messages::month_range;

    const QString day_field = field(text, 8, 2);
    const int day = field_value(day_field);
    // 1399 is a leap year, so 1399/12/30 passes; 1400/12/30 is refused because that Esfand has 29
    // days.
    if (day <= 0 || day > last_day(month, year))
        return date_messages::day_range;

    // field_value skips blanks, so "5 " has already passed the range test as 5; this is where the
    // missing digit is caught. With one digit in both day and month, the day is reported first.
    const QString day_trimmed = trim_blanks(day_field);
    if (!day_trimmed.isEmpty() && day_trimmed.size() < 2)
        return date_messages::day_digits;

    const QString month_trimmed = trim_blanks(month_field);
    if (!month_trimmed.isEmpty() && month_trimmed.size() < 2)
        return date_messages::month_digits;

    return {};
}

QString given_date_problem(const QString& text)
{
    return store::is_period_key(text) ? QString() : date_text_problem(text);
}

bool check_date_text(const QString& text, const message_hook& show)
{
    const QString problem = date_text_problem(text);
    if (problem.isEmpty())
        return true;
    // Without a hook the refusal is silent, but the result is still false.
    if (show)
        show(problem);
    return false;
}

bool gregorian_to_persian(int gy, int gm, int gd, int& py, int& pm, int& pd)
{
    // Cleared first so that both failure returns leave zeros.
    py = pm = pd = 0;
    const QDate date(gy, gm, gd);
    if (!date.isValid())
        return false;
    const QCalendar::YearMonthDay parts = jalali().partsFromDate(date);
    if (!parts.isValid())
        return false;
    py = parts.year;
    pm = parts.month;
    pd = parts.day;
    return true;
}

QString persian_date_text(const QDate& gregorian)
{
    int py = 0, pm = 0, pd = 0;
    if (!gregorian.isValid() || !gregorian_to_persian(gregorian.year(), gregorian.month(), gregorian.day(), py, pm, pd))
        return {};
    // The year is not padded, so a year before 1000 gives a text shorter than ten characters;
    // persian_stamp relies on this to refuse it.
    return QString::number(py) + u'/' + two_digits(pm) + u'/' + two_digits(pd);
}

QString persian_stamp(const QString& server_now)
{
    const QDateTime moment = QDateTime::fromString(server_now.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        return {};
    const QString date = persian_date_text(moment.date());
    // Catches an empty date as well as a short year, since readers of the stamp take its first ten
    // characters as the date.
    if (date.size() != 10)
        return {};
    // "2021-03-21 08:05:09" becomes "1400/01/01  08:05:09 ": 10 + 2 + 8 + 1 = 21 characters.
    return date + QStringLiteral("  ") + moment.time().toString(QStringLiteral("HH:mm:ss")) + u' ';
}

QString server_date_time(connection& conn)
{
    // Date and time from one read: two reads could pair yesterday's date
    // with a time just after midnight.
    const QString now = conn.scalar(conn.sql().server_now_sql()).toString();
    const QString stamp = persian_stamp(now);
    // An unreadable time is thrown here, so callers never receive an empty stamp.
    if (stamp.isEmpty())
        throw db_error(-1, QStringLiteral("server_date_time"),
                       QStringLiteral("the server's time could not be read: \"%1\"").arg(now));
    return stamp;
}

QString persian_month_name(int month)
{
    return month >= 1 && month <= 12 ? month_names[month - 1] : QString();
}

int persian_month_number(const QString& name)
{
    // Outer blanks are ignored, but letters must match exactly: a name spelt with the Persian yeh
    // gives 0.
    const QString key = name.trimmed();
    for (int m = 0; m < 12; ++m)
        if (month_names[m] == key)
            return m + 1;
    return 0;
}

namespace {

// "yyyy/mm/dd" by its shape only.
bool date_shaped(const QString& text)
{
    // "1400/13/01" has the shape without being a day; callers that need a real day must test
    // further.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
    return shape.match(text).hasMatch();
}

} // namespace

QString persian_day_after(const QString& persian_date)
{
    const QString t = persian_date.trimmed();
    if (!date_shaped(t))
        return {};
    const QCalendar jalali(QCalendar::System::Jalali);
    const QDate d = jalali.dateFromParts(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
    if (!d.isValid())
        return {};
    // The calendar carries over month and year ends: 1399/12/30 gives 1400/01/01.
    const QDate next = d.addDays(1);
    return QStringLiteral("%1/%2/%3")
        .arg(next.year(jalali), 4, 10, QLatin1Char('0'))
        .arg(next.month(jalali), 2, 10, QLatin1Char('0'))
        .arg(next.day(jalali), 2, 10, QLatin1Char('0'));
}

void keep_days(store::declared_query& query, const QString& column, const QString& from, const QString& to)
{
    const QString first = from.trimmed(), last = to.trimmed();
    // The null upper bound leaves the range open at its end.
    if (date_shaped(first))
        query.range(column, first, QVariant());
    if (date_shaped(last)) {
        // A stamp such as "1400/01/31  23:59:59 " sorts after the bare "1400/01/31", so comparing
        // with the last day itself would lose that day's rows. Staying before "1400/02/01" keeps
        // them.
        const QString after = persian_day_after(last);
        if (after.isEmpty())
            query.in_list(column, {});   // no such day: no row
        else
            query.before(column, after);
    }
}

refused_value_text date_refusal_text(std::function<QString(const QString& reason)> worded)
{
    // The returned function owns `worded`, so it can outlive this call. Unknown columns, columns
    // not marked as dates and acceptable dates all give the empty text.
    return [worded = std::move(worded)](const QString& table, const QString& column, const QVariant& value) {
        const column_def* c = schema::year().table(table).column(column);
        const QString problem = c && c->date ? date_text_problem(value.toString()) : QString();
        return problem.isEmpty() ? QString() : worded(problem);
    };
}

} // namespace kavon
