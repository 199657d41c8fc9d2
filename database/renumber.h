#pragma once
#include <QString>
#include <QVariant>
#include <vector>

#include "database/next_number.h"

namespace kavon {

class connection;

// One set of rows that carries a document's number: the table, the number
// column and the column = value pairs that pick the document's rows out of
// the table (the company, a kind code). Table and columns must be declared.
struct numbered_rows {
    QString table;
    QString column;
    number_scope filter;
};

// Deletes the rows of `number` from every set and lowers by one the number
// of every row above it, so the numbering stays without gaps. Runs inside
// the caller's transaction (throws db_error outside one) so a failure part
// way leaves every set as it was.
void delete_and_close_gap(connection& conn, const std::vector<numbered_rows>& sets, qint64 number);

// Moves the rows of `from` to `to`: the rows of `from` are parked at
// -from, the numbers between the two move by one toward `from` (down when
// from < to, up when to < from), then the parked rows take `to`. Nothing is
// deleted and no other number is touched (rows numbered 0 stay). Same
// transaction rule as above; a set that already holds a negative number is
// refused (db_error) before anything moves.
void move_number(connection& conn, const std::vector<numbered_rows>& sets, qint64 from, qint64 to);

// Shifts are made in two phases through negative numbers (first every
// moved number is negated, then set to its new value), so a unique index on
// the number never sees two rows with one number midway. A set whose number
// column cannot hold a negative (a one-byte code) is shifted in one step.

// The stale-row check before a save or delete by number: true when the row
// picked by `key` still holds, in every column of `loaded`, the value it had
// when the screen loaded it; false when it changed or is gone. Compares as
// text after trimming, as the values were shown. Inside the caller's
// transaction.
bool row_as_loaded(connection& conn, const QString& table, const number_scope& key,
                   const std::vector<std::pair<QString, QVariant>>& loaded);

} // namespace kavon
