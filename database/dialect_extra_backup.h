#pragma once
#include <QString>

namespace kavon {

class connection;
struct connection_params;
enum class engine_kind;

// The engine's own copy of a whole year database: what the engine writes,
// checks and reads back. SQLite copies the live database page by page
// (consistent while others keep working); PostgreSQL runs its dump and
// restore tools with an argument vector (never a shell) and a private
// password file.

// Writes a consistent copy of the connection's database into `path`,
// compressed when `compress` is set and the engine compresses its own
// copies. Throws db_error with the engine's reason.
void write_engine_backup(connection& conn, const QString& path, bool compress);

// Whether write_engine_backup compresses the copy itself (PostgreSQL's dump
// does; SQLite's page copy does not).
bool engine_compresses_backup(engine_kind engine);

// Checks a copy written by write_engine_backup and returns the number of
// tables it holds; throws db_error with the reason when it is unusable.
int verify_engine_backup(engine_kind engine, const QString& path);

// Reads a copy into the empty database `target` names (SQLite: the file is
// put in place whole; PostgreSQL: the existing empty database is filled).
void restore_engine_backup(engine_kind engine, const QString& path, const connection_params& target);

} // namespace kavon
