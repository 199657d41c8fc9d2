#pragma once

class QSqlDatabase;

namespace kavon {

// Registers on a fresh SQLite connection what the schema and queries expect
// of every engine: the `persian` collation for displayed names.
void install_sqlite_extras(QSqlDatabase& db);

} // namespace kavon
