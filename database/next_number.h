#pragma once
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace kavon {

class connection;

// Column = value pairs that bound a numbering: the company, a document kind.
using number_scope = std::vector<std::pair<QString, QVariant>>;

// "Largest number plus one": the next number of `column` in `table` among
// the rows that match `scope`, 1 when there is none. Must be called inside
// the caller's saving transaction: it takes the engine's lock on the scope
// there, so a second writer of the same scope waits until the first commits
// and then gets the number after it. Table and columns must be declared
// (they are spliced into the statement; the scope values are bound).
// Throws db_error when called outside a transaction, for an undeclared or
// non-integer column, and when the next number would not fit the column's
// type (a tinyint code past 255) or past `largest` when that is given: a
// code that other tables hold in narrower columns (the company code, stored
// as tinyint in every company column) passes its real limit here.
qint64 next_number(connection& conn, const QString& table, const QString& column,
                   const number_scope& scope = {}, qint64 largest = 0);

// The lock next_number takes on the scope, taken alone: a write that must
// not interleave with a numbering of the scope (a save, a move, a
// withdrawal) holds it. Inside a transaction; the same checks as
// next_number.
void lock_number_scope(connection& conn, const QString& table, const QString& column, const number_scope& scope = {});
// The key of that lock (one text per table, column and scope values).
QString number_lock_key(const QString& table, const QString& column, const number_scope& scope = {});

// A number given once and never again (a cartable serial): the largest
// ever given within the scope plus one, not the largest still stored, so
// a row deleted after it was numbered never hands its number on. The
// largest given is kept in issued_number under the scope's lock key; a
// scope without such a row starts after the largest stored. Inside the
// transaction that writes the number, under the scope's lock.
qint64 next_issued_number(connection& conn, const QString& table, const QString& column,
                          const number_scope& scope = {});

} // namespace kavon
