#pragma once
#include <QString>

#include "database/work_progress.h"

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
// The copy reports its pages (SQLite) or the bytes written so far
// (PostgreSQL) to `progress` and stops at its next step when asked
// (work_stopped; the partial copy is the caller's temporary file).
void write_engine_backup(connection& conn, const QString& path, bool compress,
                         work_progress& progress = unwatched_progress());

// Whether write_engine_backup compresses the copy itself (PostgreSQL's dump
// does; SQLite's page copy does not).
bool engine_compresses_backup(engine_kind engine);

// Checks a copy written by write_engine_backup and returns the number of
// tables it holds; throws db_error with the reason when it is unusable.
// A stop asked through `progress` cuts the check short (work_stopped).
int verify_engine_backup(engine_kind engine, const QString& path, work_progress& progress = unwatched_progress());

// Reads a copy into the empty database `target` names (SQLite: the file is
// put in place whole; PostgreSQL: the existing empty database is filled).
// A stop asked meanwhile ends the restore tool (its single transaction
// rolls back) or drops the file not yet put in place.
void restore_engine_backup(engine_kind engine, const QString& path, const connection_params& target,
                           work_progress& progress = unwatched_progress());

} // namespace kavon
