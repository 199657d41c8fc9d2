#pragma once
#include <QString>
#include <QStringView>

class QVariant;

namespace kavon {
struct column_def;
}

namespace kavon {

// The number of a db_error for a value refused before any statement (a
// control character, a text longer than its column): said to the user as
// the invalid-value text, never as an error report; the description names
// the column.
constexpr long refused_value_error = -7;

} // namespace kavon

namespace kavon::store {

// Why a text cannot be bound to, or stored in, a text column as it stands:
// a control character (NUL, escape ...; a text of several lines may hold
// line breaks and tabs), or more characters than the column holds. Such a
// value is refused before any statement, so the engine never sees it.
enum class text_fault { none, control_character, too_long };

// The control characters of `text` (C0, DEL and the C1 range); with
// `line_breaks`, tab, line feed and carriage return are allowed.
bool holds_control_character(QStringView text, bool line_breaks = false);

// The fault of `text` for the column (none for a column that is not text).
text_fault fault_of(const column_def& column, QStringView text, bool line_breaks = false);

// Throws db_error (refused_value_error, naming the column) for a text
// looked for in a text column of `table` that it cannot hold as it stands;
// a statement built by hand from a search's values checks each with it.
void check_searched_text(const QString& table, const column_def& column, QStringView text);

// Why a value cannot be written into its declared column as it stands:
// a text fault (above); a date column's text that is neither the empty date
// nor a day of the Persian calendar written "yyyy/mm/dd" (Esfand 30 only in
// a leap year, but in every year in a column of month-end keys) nor a month
// and day without a year; a number column's value that is no number, or
// one beyond what the column holds (a tinyint 0..255, an int 32 bits, a
// numeric's whole digits). NULL and a blank text are left to the column's own rules.
enum class value_fault { none, control_character, too_long, no_date, no_number, out_of_range };

// The fault of `value` for the column; texts may hold line breaks and tabs.
value_fault value_fault_of(const column_def& column, const QVariant& value);

// A value read from outside (an exchange file) for its declared column,
// checked before any statement as value_fault_of checks it: empty when it
// can be written as it stands, else the invalid-value text followed by the
// column's name and the value's first 40 characters, so that the user
// learns which value of the file is at fault.
QString refused_value_text(const column_def& column, const QVariant& value);

// A day of the Persian calendar written "yyyy/mm/dd" with ASCII digits.
bool is_calendar_date(QStringView text);

// A month-end key as the period runs write it, "yyyy/mm/dd" whose day is
// 31 for months 1 to 6 and 30 for months 7 to 12: Esfand 30 in every year,
// a day a common year lacks. It is the program's key for the month, never
// a day a person typed; a column declared `period` takes it (see
// column_def::period_key) and so does whatever reads such a column back.
bool is_period_key(QStringView text);

// A date box's text with the year left blank and its month and day given
// ("    /05/20"): the box takes it (Esfand 30 too, the year being unknown),
// and a date column stores it as given.
bool is_yearless_date(QStringView text);

} // namespace kavon::store
