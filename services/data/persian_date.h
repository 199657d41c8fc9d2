#pragma once
#include <QString>
#include <QVariant>
#include <functional>

#include "database/empty_date.h"
#include "services/data/message_hook.h"

class QDate;

namespace kavon {
namespace store {
class declared_query;
}

class connection;

// The empty date of a masked date box (empty_date_text), and the same box
// read without its literals. Both mean "no date typed".
inline const QString empty_date_digits = QStringLiteral("        ");
bool is_empty_date_text(const QString& text);

// The refusals of a typed date, in the order they are tested.
namespace date_messages {
inline const QString year_digits = QStringLiteral(" خطا سال بايد چهار رقمي وارد گردد ");
inline const QString month_range = QStringLiteral(" خطا ماه صحيح وارد نشده است ");
inline const QString day_range = QStringLiteral(" خطا روز صحيح وارد نشده است ");
inline const QString day_digits = QStringLiteral(" خطا روز بايد دو رقمي وارد گردد ");
inline const QString month_digits = QStringLiteral(" خطا ماه بايد دو رقمي وارد گردد ");
} // namespace date_messages

// Why the displayed text of a date box is not acceptable: one of
// date_messages, or the empty text when it is. An empty date is accepted
// (whether a date is required is the screen's own check). Esfand 30 is
// accepted only in a leap year; with a blank or partial year it is accepted.
QString date_text_problem(const QString& text);

// The check of a date the program gave rather than a person typed: a date
// read back from a row, a run's month-end key, a report's proposed bound.
// A month-end key as the period runs write it (store::is_period_key: Esfand
// 30 in every year) is accepted; anything else is checked as typed. A box a
// person types into keeps date_text_problem for what was typed.
QString given_date_problem(const QString& text);

// What a register says of a value it refuses (its declaration's
// value_text): for a date column of the year's schema whose value is no day
// of the calendar, the date's reason (date_text_problem) worded by
// `worded`; else nothing, so that the register says its invalid-value text.
using refused_value_text = std::function<QString(const QString& table, const QString& column, const QVariant& value)>;
refused_value_text date_refusal_text(std::function<QString(const QString& reason)> worded);

// The check of a date box when the user leaves it: true when acceptable;
// otherwise shows the reason through `show` and returns false.
bool check_date_text(const QString& text, const message_hook& show);

// Gregorian to Persian (solar hijri) calendar. False, with zeros out, for a
// date that does not exist.
bool gregorian_to_persian(int gy, int gm, int gd, int& py, int& pm, int& pd);

// "yyyy/mm/dd" of a Gregorian date; empty for an invalid one.
QString persian_date_text(const QDate& gregorian);

// The day after a Persian date "yyyy/mm/dd" in the same form (Esfand 30 of
// a leap year included); empty for a text that is no date. A log's rows of
// a range of days are asked as `datetime` from the first day up to (not
// including) the day after the last.
QString persian_day_after(const QString& persian_date);

// Narrows a log's query to the days from `from` to `to`, both included, on
// its stamp column `column` (a Persian date first): from the first day up
// to, not including, the day after the last. An empty or unshaped date
// leaves that end open; a shaped one that is no day keeps no row.
void keep_days(store::declared_query& query, const QString& column, const QString& from, const QString& to);

// The date-and-time stamp of the server's "yyyy-MM-dd HH:mm:ss": the Persian
// date, two blanks, hh:mm:ss, one blank (21 characters). Empty when the text
// is not such a time.
QString persian_stamp(const QString& server_now);

// The server's present date and time as that stamp, read in one query so
// the date and the time always belong to the same instant. Its first ten
// characters are today's Persian date. Throws db_error when the server
// cannot be read.
QString server_date_time(connection& conn);

// Month number 1..12 to its stored name, the empty text for any other number;
// and back (0 when the name is not a month's).
QString persian_month_name(int month);
int persian_month_number(const QString& name);

} // namespace kavon
