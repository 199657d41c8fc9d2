#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "database/schema.h"

class QSqlResult;

namespace kavon {

// The number of a write the engine refused for want of room on its disk
// (nothing of it was stored).
constexpr long disk_full_error = -15;

// One column as the engine's catalogue reports it, mapped back onto the
// declared type vocabulary so it can be compared with a column_def.
struct catalogue_column {
    QString name;
    QString type;          // the engine's type, spelled as dialect::sql_type spells it
    bool not_null = false;
    QString default_sql;   // normalised literal (see normalise_default), empty when none
};

struct catalogue_table {
    QString name;
    std::vector<catalogue_column> columns;   // in physical order
    QStringList indexes;                     // declared index names (without table prefix)
    int fill_factor = 0;                     // the table's fill factor; 0: the engine's default
    const catalogue_column* column(const QString& name) const;
};

// Every table of a database, keyed by lower-case name: one bulk read.
using catalogue = std::map<QString, catalogue_table>;

// The only place that knows which engine is underneath. Everything else
// writes portable SQL (unquoted identifiers, `?` parameters, LIMIT) and asks
// the dialect for what differs.
class dialect {
public:
    virtual ~dialect() = default;
    static std::unique_ptr<dialect> make(engine_kind engine);

    virtual engine_kind engine() const = 0;

    // --- connection and session ------------------------------------------
    // The Qt driver for this engine.
    virtual QString driver_name() const = 0;
    // Sets the driver's connection options (and, for a server, where it is
    // and who connects) before the connection opens.
    virtual void configure(QSqlDatabase& db, const connection_params& params) const = 0;
    // Whether the engine's text of a connection that did not open says the
    // server refused the login (a role it does not know, a wrong password),
    // rather than that it could not be reached.
    virtual bool login_refused(const QString& engine_text) const
    {
        (void)engine_text;
        return false;
    }
    // Statements every new connection runs once, in order.
    virtual QStringList session_sql() const = 0;
    // Makes a freshly opened connection ready: functions the schema relies
    // on, then session_sql().
    virtual void set_up_session(connection& conn) const = 0;
    // Keeps the planner's statistics current. After bulk work (a copy, a
    // restore, an upgrade) every table is measured again; as a connection
    // closes, the tables its own queries found without statistics or with
    // stale ones. A failure is passed over: statistics only speed queries.
    // On a server, outside a transaction, the pages written are also marked
    // as seen by every reader, so a covering index answers without the table.
    virtual void refresh_statistics(connection& conn) const = 0;
    // The same for `tables` only (names as ANALYZE takes them, quoted),
    // after bulk work that wrote those alone; none: nothing is measured.
    virtual void refresh_table_statistics(connection& conn, const QStringList& tables) const = 0;
    virtual void closing_statistics(QSqlDatabase& db) const = 0;
    // The statement that opens a transaction. SQLite takes the write lock
    // at once, so two writers never meet halfway through.
    virtual QString begin_sql() const = 0;

    // --- layout lock -----------------------------------------------------
    // Takes the lock held while a year database's layout is built or
    // changed, across that work's many transactions. False when the engine
    // has no such lock: the builder then re-checks each change against the
    // catalogue inside the transaction that makes it.
    virtual bool lock_layout(connection& conn) const = 0;
    virtual void unlock_layout(connection& conn) const = 0;
    // True when a column's type, default or nullability is changed by
    // rebuilding its table (one rebuild covers all of a table's changes).
    virtual bool alters_by_rebuilding() const = 0;
    // True when each statement is a trip to a server: reads a screen makes
    // one after another are then worth joining into one statement. An
    // engine in the program's own process runs two small reads for less
    // than one joined read.
    virtual bool statements_travel() const = 0;
    // The storage parameter that fills a table's pages to `percent`; empty
    // where the engine has none (then a declared fill factor is ignored).
    virtual QString fill_factor_sql(int /*percent*/) const { return {}; }
    // True when an update that changes any index key of a row writes the
    // row's new version into every index of its table (PostgreSQL: an
    // update stays on its page, touching no index, only while it changes
    // no key of any index); false when only the indexes holding a changed
    // column are rewritten. Where it holds, an index leaves out the flag a
    // period run rewrites (index_def::rewritten).
    virtual bool rewrites_every_index() const { return false; }
    // Sets a table's declared fill factor on an existing table.
    QStringList set_fill_factor_sql(const table_def& table) const;

    // --- databases of a server ---------------------------------------------
    // `params` names one database (SQLite: its file; PostgreSQL: its name on
    // the server, reached through the server's maintenance database).
    virtual bool database_exists(const connection_params& params) const = 0;
    // Creates the empty database; throws db_error when it exists. The name
    // must be the system's own (it is spliced on a server).
    virtual void create_database(const connection_params& params) const = 0;
    // Removes the database and everything in it, its other sessions ended
    // (SQLite: the file with its journal files); nothing when it is absent.
    // The name must be the system's own.
    virtual void drop_database(const connection_params& params) const = 0;
    // Names of the databases beside the one `params` names (SQLite: files
    // of its folder, without the suffix), sorted.
    virtual QStringList database_names(const connection_params& params) const = 0;
    // The parameters of database `name` beside the one `current` names;
    // throws db_error when it is missing and opening it would create it.
    virtual connection_params sibling_database(const connection_params& current, const QString& name) const = 0;

    // --- types and DDL -------------------------------------------------
    // The engine's spelling of a declared type; the catalogue reports
    // columns in the same spelling, so the two compare as text.
    virtual QString sql_type(const column_type& type) const = 0;
    // A default literal as the catalogue reports it, reduced to a form that
    // compares with the declared literal ('' , 0, 1.5, 'abc').
    static QString normalise_default(QString text);
    // True when the catalogue column matches the declaration.
    bool same_column(const column_def& declared, const catalogue_column& actual) const;
    // Column definition for CREATE TABLE / ADD COLUMN: name, type, default,
    // NOT NULL, the engine's width check, then the tinyint range.
    QString column_sql(const column_def& column) const;
    // A declared default as a DEFAULT clause writes it: the server time
    // spelled one way; else the literal as declared.
    virtual QString default_expression(const QString& literal) const;
    // The check that holds a text column to its declared width where the
    // engine's type does not ("" there).
    virtual QString width_check(const column_def& column) const;
    // CREATE TABLE with every declared column, then its indexes.
    QStringList create_table_sql(const table_def& table) const;
    // The statements that make one declared index (a contains-search index
    // takes several on some engines).
    QStringList create_index_sql(const QString& table, const index_def& index) const;
    // Physical index name: index names are global on both engines.
    static QString index_name(const QString& table, const QString& index);
    // Files the physical index `physical` of `table` (as the engine's
    // catalogue names them) under its declared name in `out`; an index of a
    // table `out` does not hold is passed over.
    static void add_catalogue_index(catalogue& out, const QString& table, const QString& physical);
    // A contains-search index (see index_def::contains).
    virtual QStringList contains_index_sql(const QString& table, const index_def& index) const = 0;
    // Drops an index of the table, a contains-search index with what keeps
    // it (a bulk fill makes it again afterwards through create_index_sql).
    QStringList drop_index_sql(const QString& table, const index_def& index) const;
    virtual QStringList drop_contains_index_sql(const QString& table, const index_def& index) const = 0;
    virtual QStringList add_column_sql(const table_def& table, const column_def& column) const = 0;
    // Changes one existing column to its declared definition (widen, retype,
    // nullability, default). SQLite rebuilds the table.
    virtual QStringList alter_column_sql(const table_def& table, const column_def& column,
                                         const catalogue_table& current) const = 0;
    QString rename_column_sql(const QString& table, const QString& from, const QString& to) const;
    // Drops a column (with the indexes that name it, which SQLite requires).
    virtual QStringList drop_column_sql(connection& conn, const QString& table, const QString& column) const = 0;
    // An expression giving the value of `column` (of the catalogue type
    // `from_type`) as the type `to_type` holds it: text read as a number
    // takes its leading number, 0 when it begins with none; NULL stays NULL.
    virtual QString convert_value_sql(const QString& column, const QString& from_type, const QString& to_type) const = 0;
    // What a catalogue type holds, for conversions.
    enum class value_kind { text, integer, decimal, other };
    static value_kind kind_of(const QString& engine_type);
    // Extra SET terms for an UPDATE that rewrites the indexed columns
    // `changed` in very many rows of `table` at once; empty where the
    // engine needs none.
    virtual QString mass_rewrite_terms(const table_def& table, const QStringList& changed) const = 0;
    QString mass_rewrite_terms(const table_def& table, const QString& changed) const
    {
        return mass_rewrite_terms(table, QStringList{changed});
    }
    // An expression that orders a table's rows as the engine holds them.
    virtual QString row_order_key() const = 0;
    QString create_temp_table_sql(const QString& name, const std::vector<column_def>& columns) const;
    // The same with `key` (columns of it) its primary key: a work table
    // that a year-scale statement joins is then found through that key
    // whatever the planner's statistics say of the tables beside it, never
    // read whole for each row of another.
    QString create_temp_table_sql(const QString& name, const std::vector<column_def>& columns,
                                  const QStringList& key) const;

    // --- catalogue -----------------------------------------------------
    virtual catalogue read_catalogue(connection& conn) const = 0;
    // The statements read_catalogue runs, in its order: its columns, its
    // indexes, then what else it reads of the tables.
    virtual QStringList catalogue_sql() const = 0;
    virtual bool table_exists(connection& conn, const QString& table) const = 0;
    virtual bool column_exists(connection& conn, const QString& table, const QString& column) const = 0;
    virtual bool index_exists(connection& conn, const QString& table, const QString& index) const = 0;

    // --- runtime services ------------------------------------------------
    // The server's local date and time in one read: "yyyy-MM-dd HH:mm:ss".
    virtual QString server_now_sql() const = 0;
    // The client's address as the server sees it (empty on SQLite).
    virtual QString client_address(connection& conn) const = 0;
    // True when a statement failed because the link to the server is gone
    // (a file database never loses it).
    virtual bool connection_lost(const QSqlDatabase& db, const QSqlError& error) const = 0;
    // Whether the engine ended the statement to break a deadlock.
    virtual bool deadlock(const QSqlError&) const { return false; }
    // Whether the statement was given up after waiting its bounded time
    // for a lock another transaction holds (the connection then fails with
    // lock_wait_error).
    virtual bool lock_wait_ended(const QSqlError&) const { return false; }
    // The text that begins a transaction whose every wait for a lock is
    // bounded to `milliseconds`, sent as one statement (one round trip);
    // begin_sql() where every wait of the connection is bounded already
    // (SQLite's busy time-out).
    virtual QString bounded_begin_sql(qint64 milliseconds) const
    {
        (void)milliseconds;
        return begin_sql();
    }
    // A write refused because the engine's disk is full (the connection
    // then fails with disk_full_error).
    virtual bool disk_full(const QSqlError&) const { return false; }
    // A statement whose whole-number figure (a sum of amounts) left the
    // 64-bit range (the connection then fails with amount_range_error).
    virtual bool number_out_of_range(const QSqlError&) const { return false; }
    // The engine's way to stop the statement `db` runs now from another
    // thread (PostgreSQL: a cancel request to the server; SQLite: an
    // interrupt of the handle). The stop may be called from any thread
    // while `db` stays open; empty where the engine gives none. An engine
    // that can also watch `cancelled` while a statement runs stops the
    // statements that start after it was set (`cancelled` outlives `db`).
    virtual std::function<void()> cancel_hook(QSqlDatabase& db, const std::atomic<bool>& cancelled) const = 0;
    // Whether a kept prepared statement failed only because the layout of a
    // table it reads changed since it was prepared (its result would take
    // another shape); prepared again it runs. SQLite prepares such a
    // statement again by itself.
    virtual bool stale_statement(const QSqlError&) const { return false; }
    // Whether a connection may keep `sql` prepared to run it again.
    virtual bool may_keep(const QString&) const { return true; }
    // The text a statement ends with to be planned for its values at every
    // run and never kept (may_keep): the first rows of a statement whose
    // best way depends on how many rows its values keep (a subject's lines
    // walked along the dates, or found through its documents and sorted).
    // Empty where a kept statement is planned as well as a new one.
    virtual QString planned_each_run_sql() const { return {}; }
    // On an engine that plans a statement alike whatever its values (it
    // cannot tell a subject of a few rows from one of many), the rows a
    // page of a range along the order is looked for among first: the first
    // `walked` rows of `table` meeting `where`, in the order `order` (its
    // own index walked), as a table named `table` whose rows carry all that
    // a condition on the table may name. The page's other conditions are
    // then tested on each of those rows, and only a page they do not fill
    // is asked of the statement as it stands. Empty where a statement is
    // planned for its values (planned_each_run_sql): the statement as it
    // stands walks or finds its rows first as the values call for.
    virtual QString walked_rows_sql(const QString& table, const QString& where, const QString& order, qint64 walked) const
    {
        (void)table, (void)where, (void)order, (void)walked;
        return {};
    }
    // Makes the connection see the tables' layouts as they now stand
    // before it prepares a statement it may not keep.
    virtual void see_current_layout(QSqlDatabase&) const {}
    // Serialises "largest number plus one" for one scope inside the caller's
    // transaction (advisory lock on PostgreSQL; SQLite's writer already holds
    // the database lock from BEGIN IMMEDIATE).
    virtual void lock_scope(connection& conn, const QString& scope) const = 0;
    // A "contains" condition on a text column with one `?` for the pattern:
    // `%` and `_` are wildcards and no character escapes them; letters
    // compare without regard to case, as SQLite's LIKE does, and the Arabic
    // and Persian kaf and yeh as one letter (as same_text_key takes them).
    virtual QString like_sql(const QString& column) const = 0;
    // The same condition where a backslash in the pattern makes the next
    // character (`%`, `_` or a backslash) stand for itself.
    virtual QString plain_like_sql(const QString& column) const = 0;
    // The same condition on a column of a contains-search index of `table`,
    // in a form the index serves: its `?`s take the values appended to
    // `params` (`pattern` is the LIKE pattern, '%text%'). The rows are
    // exactly those like_sql gives; `column` may be named with the alias
    // the statement gives `table` (`s.mozoh`). `lead` is set when the index
    // must find the rows first (a planner without statistics would rather
    // walk another index of the table and test each row): the statement
    // then names its table as lead_table_sql spells it.
    // With `most` above 0 only a first part of the rows is wanted (a page
    // of a pick list): the index may give up after that many candidates.
    virtual QString indexed_like_sql(const QString& table, const index_def& index, const QString& column,
                                     const QString& pattern, QVariantList& params, bool& lead, int most = 0) const = 0;
    // One of several text columns of `table` is like `pattern`: each column
    // with its contains-search index (null for none), in the form the
    // indexes serve together; as indexed_like_sql otherwise.
    struct indexed_column {
        const index_def* index = nullptr;
        QString column;
    };
    virtual QString indexed_like_any_sql(const QString& table, const std::vector<indexed_column>& columns,
                                         const QString& pattern, QVariantList& params, bool& lead, int most = 0) const;
    virtual QString lead_table_sql(const QString& table) const = 0;
    // What ends a correlated subquery (before its closing parenthesis) so
    // that it is run for each row of the outer statement, not turned into
    // a join that reads all of its rows first.
    virtual QString kept_per_row_sql() const { return {}; }
    // What ends a subquery in FROM so that its rows are read as one pass
    // and not merged into the outer statement, whose aggregates would each
    // walk an index of their own.
    virtual QString kept_apart_sql() const { return {}; }
    // The join word (with its ON after the next table) that makes the
    // table before it the one read first, each of its rows then finding
    // the next table's rows through that table's index: for a year-scale
    // statement whose plan must not turn on the statistics of the tables
    // (one taken at a handful of rows would otherwise put the large table
    // inside). An engine that weighs every order by its statistics alone
    // takes a plain join.
    virtual QString ordered_join_sql() const { return QStringLiteral("JOIN"); }
    // The key a statement is ordered by when another condition narrows its
    // rows, for the first rows of it (ORDER BY ... LIMIT): the narrowing
    // condition's index is then walked and its rows sorted, instead of the
    // key's index walked and each row tested. An engine that weighs the
    // walk by how the narrowed rows lie along the key orders by the key
    // itself; one that takes them as spread evenly (and so walks the key's
    // index to rows that lie at its far end) orders by an expression of it.
    virtual QString narrowed_key_order_sql(const QString& key) const { return key; }
    // A column as a condition tests it on each row and never reads an index
    // of it: for the first rows of a statement ordered by another key
    // (ORDER BY ... LIMIT) when the condition keeps most rows, so that the
    // key's index is walked and stops at the first rows, instead of the
    // condition's index walked and every row it keeps sorted; likewise a
    // statement narrowed by another column's index.
    virtual QString row_tested_sql(const QString& column) const { return column; }
    // Whether the planner knows what share of the rows a range of a column
    // keeps, or a value of it (a histogram and the most common values). One
    // that does not takes every range for a narrow one, and for the first
    // rows of a statement ordered by another key reads every row a wide
    // range keeps and sorts them rather than walking the key's index; and
    // it takes every value for one as common as the average, so that a
    // value few rows hold is looked for along the key's whole index rather
    // than through the index of its column.
    virtual bool weighs_ranges() const { return false; }
    // `from <= column <= to` (a bound's mark `?` where `from` or `to` is
    // set; neither gives an empty text) tested on each row as row_tested_sql
    // does, while a statement planned for its values still weighs how many
    // rows the range keeps by the column's statistics: a statement that
    // groups or joins the rows it keeps then reckons with their true number.
    virtual QString row_tested_range_sql(const QString& column, bool from, bool to) const
    {
        const QString tested = row_tested_sql(column);
        QStringList parts;
        if (from)
            parts << tested + QStringLiteral(" >= ?");
        if (to)
            parts << tested + QStringLiteral(" <= ?");
        return parts.join(QStringLiteral(" AND "));
    }
    // An UPDATE of `table` setting `sets` on the rows `where` picks, for a
    // large share of the table: an engine that would otherwise visit the
    // rows in the order of the index it finds them by (each table page
    // read and written again many times over) visits them in the order
    // they are stored.
    virtual QString update_many_sql(const QString& table, const QString& sets, const QString& where) const
    {
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets, where);
    }
    // The table (under `alias`) named so that its rows are found through
    // its index `index` (its declared name): for a lookup the index serves
    // best while the engine's sampled statistics would rather walk a wider
    // one. An engine whose planner weighs its indexes by full statistics
    // names the table alone.
    virtual QString through_index_sql(const QString& table, const QString& alias, const QString& index) const
    {
        (void)index;
        return table + u' ' + alias;
    }
    // A text expression read as a whole number (bigint): its digits, blanks
    // around them and leading zeros aside ("012" and " 12" read 12); NULL
    // for a text that is no whole number (empty, letters, a sign, a point,
    // more than 18 digits after the zeros), so a comparison with it never
    // holds and never fails the statement.
    virtual QString whole_number_sql(const QString& expression) const = 0;
    // A condition that `column` begins with `text`, letter case as typed;
    // its `?`s take the values appended to `params`. A b-tree index of the
    // column serves it where the engine can (a range of the stored order).
    virtual QString begins_sql(const QString& column, const QString& text, QVariantList& params) const = 0;
    // False when the engine lacks what contains-search indexes are made of
    // (PostgreSQL without pg_trgm): the indexes are then left out and the
    // searches run without them, slower but with the same rows.
    virtual bool has_contains_search(connection& conn) const = 0;
    // ORDER BY expression that sorts displayed names in Persian order.
    virtual QString persian_order(const QString& expression) const = 0;
    // True when the database is UTF-8 and has the Persian collation.
    virtual bool has_persian_collation(connection& conn) const = 0;
    // True when the database stores text as UTF-8.
    virtual bool has_unicode_encoding(connection& conn) const = 0;
    // Makes what the schema relies on exist in a new database (PostgreSQL:
    // the `persian` ICU collation and, where the server allows it, the
    // trigram extension of contains-search indexes). Idempotent.
    virtual void prepare_database(connection& conn) const = 0;

    // One write (insert, update, delete) whose parameters carry large
    // binary values, the quickest way the engine takes bytes: `done` with
    // the rows changed, `failed` with the engine's error, or `not_handled`
    // when the common bound statement serves as well (the default).
    enum class binary_write { not_handled, done, failed };
    virtual binary_write write_binary(QSqlDatabase& db, const QString& sql, const QVariantList& params, int& rows,
                                      QSqlError& error) const
    {
        (void)db, (void)sql, (void)params, (void)rows, (void)error;
        return binary_write::not_handled;
    }

    // The rows of one statement read as texts, each row's values handed to
    // `row` (a NULL as an empty text), the quickest way the engine gives
    // many rows of a few columns: `done`, `failed` with the engine's error,
    // or `not_handled` when the common forward read serves as well (the
    // default). The whole result may be held while it is read: for the
    // rows of a part of a table.
    enum class text_read { not_handled, done, failed };
    virtual text_read read_texts(QSqlDatabase& db, const QString& sql, const QVariantList& params,
                                 const std::function<void(const std::string_view* values, int columns)>& row,
                                 QSqlError& error) const
    {
        (void)db, (void)sql, (void)params, (void)row, (void)error;
        return text_read::not_handled;
    }

    // A statement sent once runs with its values bound and is not prepared,
    // where preparing costs the engine round trips of its own (prepare,
    // run, let go). runs_unprepared(): whether the engine runs statements
    // so; first_sight(): whether the connection sends `sql` for the first
    // time (a text sent again is prepared and kept from then on).
    virtual bool runs_unprepared() const { return false; }
    virtual bool first_sight(const QString&) const { return false; }
    // The result of `sql` run unprepared, its rows read as they come, or
    // null with the engine's `error`.
    virtual QSqlResult* run_unprepared(QSqlDatabase& db, const QString& sql, const QVariantList& params,
                                       QSqlError& error) const
    {
        (void)db, (void)sql, (void)params, (void)error;
        return nullptr;
    }
    // Whether the link no longer reaches the database its parameters name:
    // a file database replaced under it by another process (a restore, a
    // copy). The connection then opens it again before its next statement
    // outside a transaction, as it does a lost link. `beginning`: asked as
    // a transaction begins, when the answer must be the present one; else
    // an engine may answer from a look taken a moment ago.
    virtual bool link_outdated(QSqlDatabase&, bool beginning) const
    {
        (void)beginning;
        return false;
    }

    // Ends the rows of an unprepared statement still being read (the rest
    // let go, the row read last kept), so that the link takes the next one.
    virtual void end_unprepared() const {}

    // Deletes the rows of `table` that `where` (a condition over its
    // columns, with `params`) picks, inside the caller's transaction: the
    // rows left are the rows a plain DELETE leaves. An engine may take a
    // quicker way when they are most of the table. `where` empty: every row.
    virtual void delete_rows(connection& conn, const QString& table, const QString& where,
                             const QVariantList& params) const;

    // Updates the row matching `keys`, inserting it when none matched.
    void upsert(connection& conn, const QString& table,
                const std::vector<std::pair<QString, QVariant>>& keys,
                const std::vector<std::pair<QString, QVariant>>& values) const;
};

} // namespace kavon
