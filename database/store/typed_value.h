#pragma once
#include <QString>
#include <QStringView>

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

} // namespace kavon::store
