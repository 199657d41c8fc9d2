#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace kavon {

class connection;
class bulk_cache;

// Many rows into one table the fastest way the engine offers: PostgreSQL's
// COPY stream, SQLite prepared multi-row statements a batch at a time. Runs in
// the caller's transaction; table and columns come from the declarations or
// the catalogue, never from outside input. While it lives the connection's
// page cache is a bulk one (bulk_cache).
class bulk_inserter {
public:
    bulk_inserter(connection& conn, const QString& table, const QStringList& columns);
    ~bulk_inserter();
    bulk_inserter(const bulk_inserter&) = delete;
    bulk_inserter& operator=(const bulk_inserter&) = delete;

    // One row, a value per column; an invalid or null QVariant is NULL. The
    // row may be kept until its batch is full, so a refusal can come with a
    // later row or with finish. Throws db_error.
    void add(const QVariantList& row);
    // Ends the stream; throws db_error when the engine refused any row.
    void finish();

    class engine;   // the engine's own way

private:
    std::unique_ptr<bulk_cache> pages_;
    std::unique_ptr<engine> impl_;
};

// The rows of `select` (with its `?` values `params`) on `source` written
// into `table (columns)` on `target` by the engine's own stream between two
// databases: PostgreSQL's COPY out of one piped into COPY into the other,
// with the values written as literals the server's own escaping makes.
// Returns the rows written, or -1 where the engine has no such stream (the
// caller then reads and uses bulk_inserter). Runs in the target's
// transaction; throws db_error.
qint64 stream_rows(connection& source, const QString& select, const QVariantList& params, connection& target,
                   const QString& table, const QStringList& columns);

// Another database of the same engine made readable on `conn` for the life
// of the guard, so that one INSERT … SELECT copies across: SQLite attaches
// the other file (made before the caller's transaction begins, as SQLite
// attaches only outside one); PostgreSQL reads one database per session,
// so there attached() is false and the rows travel by bulk_inserter.
class attached_source {
public:
    attached_source(connection& conn, connection& source);
    ~attached_source();
    attached_source(const attached_source&) = delete;
    attached_source& operator=(const attached_source&) = delete;

    bool attached() const { return attached_; }
    // `table` of the other database as a statement on `conn` names it.
    QString table(const QString& table) const;

private:
    connection& conn_;
    bool attached_ = false;
};

// The rows of a select over `source` written into `into (columns)` of
// `target`, in the target's transaction, the fastest way there is: one
// INSERT … SELECT where the target reads the source's tables (the same
// database, or another file `attached` to it), else the engine's stream
// (stream_rows), else read on the source and written by bulk_inserter.
// `select_of` makes the select given how a source table is named on the
// connection that runs it. Returns the rows written; throws db_error.
qint64 copy_rows(connection& source, connection& target, const attached_source& attached, const QString& into,
                 const QStringList& columns, const QVariantList& params,
                 const std::function<QString(const std::function<QString(const QString&)>& table)>& select_of);

// A statement that writes the source's own tables before they are copied
// (a fix of their rows), run where the copy's lock cannot make it wait: on
// `target` where that one reaches the source (the same database, or its
// file attached), so that it is part of the target's transaction and goes
// back with it; else on `source`, whose database the target's transaction
// does not hold. `statement_of` makes the statement given how a source
// table is named on the connection that runs it.
struct source_change {
    qint64 rows = 0;      // rows the statement changed
    bool apart = false;   // run on `source`, outside the target's transaction
};
source_change exec_on_source(connection& source, connection& target, const attached_source& attached,
                      const std::function<QString(const std::function<QString(const QString&)>& table)>& statement_of,
                      const QVariantList& params = {});

// A connection's page cache made large for the life of the guard, for bulk
// work that rewrites many pages of a table and its indexes (finalising a
// period, copying a year, importing letters): on SQLite up to
// `bulk_cache_mb` of memory while the guard lives (pages are taken only as
// the work reads them, and the usual cache of about 2 MB comes back after);
// the PostgreSQL server keeps its own shared cache, so there it does
// nothing.
class bulk_cache {
public:
    static constexpr int bulk_cache_mb = 256;
    explicit bulk_cache(connection& conn);
    ~bulk_cache();
    bulk_cache(const bulk_cache&) = delete;
    bulk_cache& operator=(const bulk_cache&) = delete;

private:
    connection& conn_;
    QVariant before_;   // the size it had (invalid: unchanged)
};

// After an update that rewrote many rows of `table` in place (a period
// made final or open again), the old versions of those rows cleared away,
// so that the next such update finds room on the same pages and rewrites
// its rows in place again rather than moving them and writing every
// index: PostgreSQL's VACUUM of the table. It runs after the caller's work
// is kept, in the background on a connection of its own, so nobody waits
// for it; never for work inside a caller's transaction (while `conn` holds
// one, nothing is done: the server's own rounds clear the rows then). A
// vacuum refused or failed only leaves the room to those rounds. SQLite
// rewrites a row where it stands: nothing to do.
void clear_old_row_versions(connection& conn, const QString& table);
// Waits until the clearings started for `table` of `conn`'s database have
// ended: a bulk update of the table calls it first, so that it finds the
// room they make.
void await_old_row_versions_cleared(const connection& conn, const QString& table);
// Waits until every clearing started in this program has ended; the
// program waits for them as it ends, too.
void await_background_upkeep();

} // namespace kavon
