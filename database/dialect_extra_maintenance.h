#pragma once
#include <QString>
#include <QStringList>

namespace kavon {

class connection;
enum class engine_kind;

// What the maintenance commands need that differs between the engines:
// quoting a catalogue name, the replication row identifier `rowguid`, the
// report views and their reading role, the replication publication and the
// encryption state of the server.

// A table or column name from the catalogue, quoted for a statement.
QString quoted_name(const QString& name);

// --- planner statistics ----------------------------------------------------
// True when the planner holds statistics of `table` (measured by
// dialect::refresh_statistics or the server's own rounds).
bool table_has_statistics(connection& conn, const QString& table);
// After bulk work on `tables`: the planner measures them now, not at the
// server's next round, the other tables left as they were
// (dialect::refresh_table_statistics). A measurement that fails or is cut
// is passed over.
void refresh_bulk_statistics(connection& conn, const QStringList& tables);
// After bulk work that rewrote rows of `tables` more than it added or
// removed (a code change, a finalise): only those whose statistics no
// longer tell their size (none taken, or taken at half or twice the rows,
// on the server the pages, they hold now) are
// measured as refresh_bulk_statistics measures them, so that the check
// costs a look at the catalogue where nothing changed much. Failures are
// passed over.
void refresh_stale_statistics(connection& conn, const QStringList& tables);
// After many rows of `tables` were deleted: the room they held made free
// for the next writes and the planner's statistics of the tables taken
// again, at once and on this connection (PostgreSQL's VACUUM (ANALYZE); a
// SQLite table reuses the pages of its deleted rows by itself and is
// measured as refresh_bulk_statistics measures it). The engine cannot
// vacuum inside a transaction: called in one, it throws std::logic_error
// and sends nothing. Throws db_error when the engine refuses.
void settle_deleted_rows(connection& conn, const QStringList& tables);

// --- row identifiers ---------------------------------------------------
// Whether the engine takes a `rowguid` key at all (SQLite has its own
// row id and no replication: false).
bool has_row_identifiers(engine_kind engine);
// The columns of the table's primary key, in key order (empty: none).
QStringList primary_key_columns(connection& conn, const QString& table);
// Adds `rowguid` (a generated uuid) as the table's primary key.
void add_rowguid_key(connection& conn, const QString& table);
// Drops the primary key when it is exactly (rowguid), then the column.
// Returns false, changing nothing, when `rowguid` is part of a primary key
// over other columns too.
bool drop_rowguid_key(connection& conn, const QString& table);

// --- report views --------------------------------------------------------
// The body of a view ends with the check option where the engine has it.
QString view_check_option(engine_kind engine);
void drop_view(connection& conn, const QString& view);
// Whether the engine has database roles for a reading login.
bool has_reading_role(engine_kind engine);
// True while a session of the role is connected to the server.
bool role_connected(connection& conn, const QString& role);
// Creates the login role once (an existing one keeps its password) and
// lets it read exactly `views` of the current database. `role` must be a
// plain identifier (checked by the caller).
void grant_view_reader(connection& conn, const QString& role, const QString& password, const QStringList& views);

// --- views over earlier years ---------------------------------------------
// Whether a view can read another year database (PostgreSQL, through its
// foreign-data wrapper; a SQLite view reads its own file only).
bool views_read_other_databases(engine_kind engine);
// Whether the database `name` exists beside the connection's.
bool other_database_exists(connection& conn, const QString& name);
// Makes the views `views` of the database `name` readable here, as foreign
// tables of a schema of their own (made afresh, with the server entry and
// the user mapping of the current user), and returns that schema. Views
// that database lacks are left out. Throws db_error when the engine refuses
// (the wrapper cannot be installed, the database cannot be reached).
QString link_other_database_views(connection& conn, const QString& name, const QStringList& views);
// The columns of a table or view in `schema`, lower case, in their order.
QStringList schema_columns(connection& conn, const QString& schema, const QString& table);

// --- replication ---------------------------------------------------------
// The first publication of the database (empty: the database does not
// replicate; always empty on SQLite).
QString first_publication(connection& conn);
// Tables of the database not yet in any publication, by name.
QStringList unpublished_tables(connection& conn);
void add_to_publication(connection& conn, const QString& publication, const QString& table);

// --- encryption ------------------------------------------------------------
// Whether the server keeps the year databases encrypted under a
// certificate of its own. Neither engine has such transparent encryption:
// SQLite files are protected by the operating system's volume encryption,
// which the program cannot see, and PostgreSQL keeps its files unencrypted.
bool server_has_encryption_certificate(connection& conn);

// A name of the system's own (a view) as the engine's catalogue spells it:
// as written on SQLite, lower case on PostgreSQL.
QString catalogue_spelling(engine_kind engine, const QString& name);
// The file kind a shipped database comes as: ".sqlite" (the file itself) or
// ".dump" (the server's custom dump).
QString shipped_database_suffix(engine_kind engine);
// Creates the database `name` beside the connection's and fills it from a
// shipped file. Throws db_error; a database of that name is never replaced.
void install_shipped_database(connection& conn, const QString& name, const QString& file);
} // namespace kavon
