#pragma once

class QCollator;
class QSqlDatabase;
class QString;
struct sqlite3;

namespace kavon {

// The Persian order of displayed names: the collator behind the SQLite
// `persian` collation, for lists sorted in memory in the same order.
QCollator persian_collator();

// Registers on a fresh SQLite connection what the schema and queries expect
// of every engine: the `persian` collation for displayed names (comparing
// two values allocates nothing) and `kavon_fold(text)`, the text with the
// Arabic kaf and yeh written as the Persian ones, for searches that take
// the two spellings as one.
void install_sqlite_extras(QSqlDatabase& db);

// The engine's own handle of an open SQLite connection, for work done
// through the engine's calls; throws db_error (its source `what`) when the
// connection is not SQLite's.
sqlite3* sqlite_handle(QSqlDatabase& db, const QString& what);

} // namespace kavon
