#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <QDir>
#include <chrono>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <mutex>

#include "database/connection.h"
#include "database/data_root.h"
#include "database/sqlite_calls.h"
#include "database/db_error.h"
#include "database/dialect.h"

#include <algorithm>
#include <functional>
#include "database/sqlite_extras.h"

namespace kavon {

namespace {

// Fewer rows than this go by a plain DELETE whatever the table holds.
constexpr qint64 bulk_delete_least = 10000;

class sqlite_dialect final : public dialect {
public:
    engine_kind engine() const override { return engine_kind::sqlite; }

    QString driver_name() const override { return QStringLiteral("QSQLITE"); }

    void configure(QSqlDatabase& db, const connection_params& params) const override
    {
        // Before the engine's first connection: no process-wide count of its
        // memory, whose one lock every allocation of every connection takes,
        // so that connections read side by side in threads of their own.
        // A statement's own journal (the pages it would put back were it to
        // fail midway) keeps the engine's size in memory: held larger, a
        // statement whose journal outgrew it failed as "database or disk is
        // full" on a disk with room to spare.
        static std::once_flag engine_set_up;
        std::call_once(engine_set_up, [] { lite::sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
        db.setDatabaseName(params.database);
        // Writers wait for each other instead of failing at once.
        db.setConnectOptions(
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lock_wait_milliseconds(params.timeout_seconds)));
    }

    QStringList session_sql() const override
    {
        return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL")};
    }

    void set_up_session(connection& conn) const override
    {
        install_sqlite_extras(conn.db());
        const QStringList statements = session_sql();
        // Switching a brand-new file to WAL can meet another client doing
        // the same at that moment; the busy handler does not cover it.
        for (int attempt = 0;; ++attempt) {
            try {
                conn.exec(statements.front());
                break;
            } catch (const db_error&) {
                if (attempt >= 100)
                    throw;
                QThread::msleep(20);
            }
        }
        for (qsizetype i = 1; i < statements.size(); ++i)
            conn.exec(statements.at(i));
        opened_ = file_identity(conn.params().database);
        held_.hold(conn.params().database);
    }

    // The file at a path as the system knows it: its device and inode (0, 0
    // when there is none).
    struct identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const identity&) const = default;
    };
    static identity file_identity(const QString& path)
    {
        struct stat s {};
        if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &s) != 0)
            return {};
        return {s.st_dev, s.st_ino};
    }

    // Another process that replaces the file (a restore writes a copy and
    // renames it over the year) leaves this link on the old one: what it
    // reads is no longer the year, and what it writes is lost. The path is
    // looked at as each transaction begins, and between transactions at
    // most every few milliseconds; a file that is gone is no replacement
    // (opening it again would make an empty one).
    bool link_outdated(QSqlDatabase& db, bool beginning) const override
    {
        if (opened_.inode == 0)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (!beginning && now - looked_ < std::chrono::milliseconds(20))
            return false;
        looked_ = now;
        const identity at_path = file_identity(db.databaseName());
        return at_path.inode != 0 && !(at_path == opened_);
    }
    mutable identity opened_;
    mutable held_database held_;   // no reader or writer opens its files by any name
    mutable std::chrono::steady_clock::time_point looked_{};

    // A bounded sample per index keeps a measurement to milliseconds even on
    // a table of millions of rows; the planner needs proportions, not counts.
    // The sample is an index's first rows, though: where its leading
    // columns keep one value through the whole sample (every row of one
    // company and kind) it tells the planner that value picks a thousand
    // rows out of millions, and the planner walks it instead of the index
    // a numbering look-up needs. Such a table is measured again in full.
    void refresh_statistics(connection& conn) const override
    {
        measure(conn.db(), {});
    }
    void refresh_table_statistics(connection& conn, const QStringList& tables) const override
    {
        if (!tables.isEmpty())
            measure(conn.db(), tables);
    }

    // The tables SQLite's own check finds without statistics or with stale
    // ones, measured as above.
    void closing_statistics(QSqlDatabase& db) const override
    {
        QStringList due;
        QSqlQuery plan(db);
        plan.setForwardOnly(true);
        // The check's first bit lists what it would measure instead.
        if (plan.exec(QStringLiteral("PRAGMA optimize(0x03)")))
            while (plan.next()) {
                const QString step = plan.value(0).toString();
                if (step.startsWith(QLatin1String("ANALYZE "), Qt::CaseInsensitive))
                    due << step.mid(8).trimmed();
            }
        plan.finish();
        if (!due.isEmpty())
            measure(db, due);
    }

    // Rows an index sample reads; a leading column whose rows a value
    // reaches that many was seen with one value only.
    static constexpr int sample_rows = 1000;

    // Measures `tables` (names as ANALYZE takes them; none: every table)
    // with the bounded sample, then in full the tables whose sample was
    // misled. Failures are passed over.
    static void measure(QSqlDatabase& db, const QStringList& tables)
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(sample_rows)))
            return;
        if (tables.isEmpty())
            q.exec(QStringLiteral("ANALYZE"));
        for (const QString& table : tables)
            q.exec(QStringLiteral("ANALYZE ") + table);
        QStringList misled;
        if (q.exec(QStringLiteral("SELECT tbl, stat FROM sqlite_stat1 WHERE idx IS NOT NULL"))) {
            while (q.next()) {
                const QString table = q.value(0).toString();
                if (misled.contains(table))
                    continue;
                const QStringList stat = q.value(1).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                bool ok = false;
                const qint64 rows = stat.value(0).toLongLong(&ok);
                if (!ok || rows <= sample_rows)
                    continue;
                for (qsizetype i = 1; i < stat.size(); ++i)
                    if (stat.at(i).toLongLong(&ok) >= sample_rows && ok) {
                        misled << table;
                        break;
                    }
            }
        }
        q.finish();
        if (!misled.isEmpty() && q.exec(QStringLiteral("PRAGMA analysis_limit = 0"))) {
            for (const QString& table : std::as_const(misled)) {
                const QString quoted = QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QLatin1String("\"\""))
                                       + QLatin1Char('"');
                // Of the tables asked for only ("main"."name" or a bare name).
                if (tables.isEmpty() || std::any_of(tables.cbegin(), tables.cend(), [&](const QString& t) {
                        return t.endsWith(quoted, Qt::CaseInsensitive) || t.compare(table, Qt::CaseInsensitive) == 0;
                    }))
                    q.exec(QStringLiteral("ANALYZE ") + quoted);
            }
            q.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(sample_rows));
        }
    }

    // The rows picked first, then updated in rowid order.
    QString update_many_sql(const QString& table, const QString& sets, const QString& where) const override
    {
        return QStringLiteral("UPDATE %1 SET %2 WHERE rowid IN (SELECT rowid FROM %1 WHERE %3)").arg(table, sets, where);
    }

    QString begin_sql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }

    // Each transaction's own write lock is all SQLite has.
    bool lock_layout(connection&) const override { return false; }
    void unlock_layout(connection&) const override {}
    bool alters_by_rebuilding() const override { return true; }
    bool statements_travel() const override { return false; }

    bool database_exists(const connection_params& params) const override
    {
        return QFile::exists(params.database);
    }

    void create_database(const connection_params& params) const override
    {
        if (QFile::exists(params.database))
            throw db_error(-12, QStringLiteral("create"),
                           QStringLiteral("database %1 exists").arg(QFileInfo(params.database).completeBaseName()));
        // The file holds every hash and secret of the year: it is the
        // owner's alone from its first byte (its journal files follow it).
        const int fd = ::open(QFile::encodeName(params.database).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            throw db_error(-12, QStringLiteral("create"), QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        // Opening the file gives it the session's journal.
        connection::open(params);
    }

    void drop_database(const connection_params& params) const override
    {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(params.database + QLatin1String(suffix));
    }

    QStringList database_names(const connection_params& params) const override
    {
        QStringList out;
        const QDir folder = QFileInfo(params.database).absoluteDir();
        for (const QString& f : folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name))
            out << QFileInfo(f).completeBaseName();
        return out;
    }

    connection_params sibling_database(const connection_params& current, const QString& name) const override
    {
        connection_params p = current;
        p.database = QFileInfo(current.database).absolutePath() + u'/' + name + QStringLiteral(".sqlite");
        // Opening a missing file would make an empty database.
        if (!QFile::exists(p.database))
            throw db_error(-11, QStringLiteral("connection"), QStringLiteral("database %1 does not exist").arg(name));
        return p;
    }

    // SQLite keeps the declared type text verbatim, so the declaration's own
    // spelling round-trips through the catalogue.
    QString sql_type(const column_type& type) const override
    {
        // SQLite's type names take only numbers in parentheses: "varchar(max)"
        // is a syntax error there.
        if (type.kind == column_type::base::text)
            return QStringLiteral("text");
        return type.to_string();
    }

    // The server refused over-long text; SQLite would store it.
    QString width_check(const column_def& c) const override
    {
        if (c.type.width > 0 && (c.type.kind == column_type::base::char_ || c.type.kind == column_type::base::varchar
                                 || c.type.kind == column_type::base::nvarchar))
            return QStringLiteral(" CHECK (length(%1) <= %2)").arg(c.name).arg(c.type.width);
        return {};
    }

    // Negative numbers must be parenthesised in a SQLite DEFAULT clause.
    QString default_expression(const QString& literal) const override
    {
        if (literal.trimmed().startsWith(u'-'))
            return u'(' + literal.trimmed() + u')';
        return dialect::default_expression(literal);
    }

    // A contains-search index is an FTS5 table of trigrams over the table's
    // own rows (external content, joined by rowid), kept in step by three
    // triggers. Made anew, it drops what an earlier one left (a rebuilt
    // table loses its triggers and may number its rows afresh) and reads
    // every row once.
    QString mass_rewrite_terms(const table_def&, const QStringList&) const override { return {}; }

    QStringList contains_index_sql(const QString& table, const index_def& index) const override
    {
        const QString fts = index_name(table, index.name);
        const QString cols = index.columns.join(QStringLiteral(", "));
        auto values = [&](const char* row) {
            QStringList v;
            for (const QString& c : index.columns)
                v << QString::fromLatin1(row) + u'.' + c;
            return v.join(QStringLiteral(", "));
        };
        const QString remove = QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.rowid, %3);")
                                   .arg(fts, cols, values("old"));
        const QString add = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.rowid, %3);").arg(fts, cols, values("new"));
        QStringList out;
        for (const char* suffix : {"_ai", "_ad", "_au"})
            out << QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(fts, QLatin1String(suffix));
        out << QStringLiteral("DROP TABLE IF EXISTS %1").arg(fts);
        // Without positions (detail=none) the table is a third of the size
        // and answers sooner; the rows it proposes are tested by LIKE.
        out << QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', tokenize='trigram', detail=none)")
                   .arg(fts, cols, table.toLower());
        out << QStringLiteral("CREATE TRIGGER %1_ai AFTER INSERT ON %2 BEGIN %3 END").arg(fts, table, add);
        out << QStringLiteral("CREATE TRIGGER %1_ad AFTER DELETE ON %2 BEGIN %3 END").arg(fts, table, remove);
        out << QStringLiteral("CREATE TRIGGER %1_au AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                   .arg(fts, cols, table, remove, add);
        out << QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(fts);
        return out;
    }

    // Most of a table's rows go quicker when the few left are set aside and
    // the table is emptied whole: deleting row by row keeps every index and
    // the contains-search table in step with each row, emptying whole drops
    // their pages at once. The contains-search tables are rebuilt from the
    // rows put back; a table with a trigger of its own keeps the plain way.
    void delete_rows(connection& conn, const QString& table, const QString& where,
                     const QVariantList& params) const override
    {
        const QString picked = where.isEmpty() ? QStringLiteral("1") : u'(' + where + u')';
        const qint64 all = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
        const qint64 going = where.isEmpty() ? all
                                             : conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, picked),
                                                           params)
                                                   .toLongLong();
        const std::vector<QVariantList> triggers =
            conn.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND lower(tbl_name) = lower(?)"),
                      {table});
        // Each trigger keeps a contains-search table in step (its name is
        // the table's and a suffix); any other is the table's own.
        QStringList searches;
        bool own_trigger = false;
        for (const QVariantList& t : triggers) {
            const QString name = t.at(0).toString();
            const QString search = name.left(name.size() - 3);
            const bool indexing = name.size() > 3
                                  && (name.endsWith(QLatin1String("_ai")) || name.endsWith(QLatin1String("_ad"))
                                      || name.endsWith(QLatin1String("_au")))
                                  && conn.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? "
                                                                "AND sql LIKE 'CREATE VIRTUAL TABLE%'"),
                                                 {search})
                                         .isValid();
            own_trigger = own_trigger || !indexing;
            if (indexing && !searches.contains(search))
                searches << search;
        }
        // Outside a transaction the steps would not stand or fall together.
        if (conn.transaction_depth() == 0 || own_trigger || going < bulk_delete_least || going * 2 < all) {
            dialect::delete_rows(conn, table, where, params);
            return;
        }
        const QString kept = QStringLiteral("kavon_kept_rows");
        conn.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(kept));
        conn.exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM %2 WHERE %3 IS NOT 1").arg(kept, table, picked),
                  params);
        for (const QVariantList& t : triggers)
            conn.exec(QStringLiteral("DROP TRIGGER %1").arg(t.at(0).toString()));
        conn.exec(QStringLiteral("DELETE FROM %1").arg(table));
        conn.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.%2").arg(table, kept));
        conn.exec(QStringLiteral("DROP TABLE temp.%1").arg(kept));
        for (const QString& search : searches)
            conn.exec(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(search));
        for (const QVariantList& t : triggers)
            conn.exec(t.at(1).toString());
    }

    QStringList drop_contains_index_sql(const QString& table, const index_def& index) const override
    {
        const QString fts = index_name(table, index.name);
        QStringList out;
        for (const char* suffix : {"_ai", "_ad", "_au"})
            out << QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(fts, QLatin1String(suffix));
        out << QStringLiteral("DROP TABLE IF EXISTS %1").arg(fts);
        return out;
    }

    QStringList add_column_sql(const table_def& table, const column_def& column) const override
    {
        column_def c = column;
        // SQLite cannot add a NOT NULL column without a default.
        if (c.not_null && !c.has_default) {
            c.has_default = true;
            c.default_sql = c.type.is_text() ? QStringLiteral("''") : QStringLiteral("0");
        }
        return {QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table.name, column_sql(c))};
    }

    QStringList alter_column_sql(const table_def& table, const column_def&,
                                 const catalogue_table& current) const override
    {
        // SQLite changes a column by rebuilding its table: the declared
        // columns, then any column the database has beyond the declaration,
        // so no data is dropped. One rebuild makes every change of the
        // table; each value is converted to its column's new type.
        const QString tmp = table.name + QStringLiteral("__rebuild");
        QStringList defs, common, values;
        for (const column_def& c : table.columns) {
            defs << column_sql(c);
            const catalogue_column* have = current.column(c.name);
            if (!have)
                continue;
            common << c.name;
            QString value = convert_value_sql(have->name, have->type, sql_type(c.type));
            // A column that becomes NOT NULL takes its default where the
            // old rows hold NULL.
            if (c.not_null && c.has_default)
                value = QStringLiteral("COALESCE(%1, %2)").arg(value, default_expression(c.default_sql));
            values << value;
        }
        for (const catalogue_column& c : current.columns)
            if (!table.column(c.name)) {
                defs << c.name + u' ' + c.type;
                common << c.name;
                values << c.name;
            }
        QStringList out;
        out << QStringLiteral("DROP TABLE IF EXISTS %1").arg(tmp);
        out << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(tmp, defs.join(QStringLiteral(",\n  ")));
        out << QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(tmp, common.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), table.name);
        out << QStringLiteral("DROP TABLE %1").arg(table.name);
        out << QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tmp, table.name);
        for (const index_def& i : table.indexes)
            out << create_index_sql(table.name, i);
        return out;
    }

    QStringList drop_column_sql(connection& conn, const QString& table, const QString& column) const override
    {
        // SQLite refuses to drop an indexed column: its indexes go first.
        QStringList out;
        QSqlQuery q = conn.exec(QStringLiteral(
            "SELECT DISTINCT m.name FROM sqlite_master m JOIN pragma_index_info(m.name) i "
            "WHERE m.type = 'index' AND lower(m.tbl_name) = lower(?) AND lower(i.name) = lower(?) AND m.sql IS NOT NULL"),
            {table, column});
        while (q.next())
            out << QStringLiteral("DROP INDEX %1").arg(q.value(0).toString());
        // So do the contains-search tables over it, whose triggers name it.
        QSqlQuery searches = conn.exec(
            QStringLiteral("SELECT m.name FROM sqlite_master m JOIN pragma_table_info(m.name) c "
                           "WHERE m.type = 'table' AND m.sql LIKE 'CREATE VIRTUAL TABLE%' AND lower(m.sql) LIKE ? "
                           "AND lower(c.name) = lower(?)"),
            {QStringLiteral("%content='") + table.toLower() + QStringLiteral("'%"), column});
        while (searches.next()) {
            const QString fts = searches.value(0).toString();
            for (const char* suffix : {"_ai", "_ad", "_au"})
                out << QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(fts, QLatin1String(suffix));
            out << QStringLiteral("DROP TABLE IF EXISTS %1").arg(fts);
        }
        out << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column);
        return out;
    }

    QString convert_value_sql(const QString& column, const QString& from_type, const QString& to_type) const override
    {
        // A value of SQLite is typed by itself, not by its column: a text
        // kept in a number column ('7 m') must be made a number here, or it
        // stays text under the new type. CAST reads a text's leading number
        // (0 when it has none) and keeps NULL.
        const value_kind from = kind_of(from_type);
        switch (kind_of(to_type)) {
        case value_kind::integer:
            return from == value_kind::decimal ? QStringLiteral("CAST(round(%1) AS INTEGER)").arg(column)
                                               : QStringLiteral("CAST(%1 AS INTEGER)").arg(column);
        case value_kind::decimal:
            return QStringLiteral("CAST(%1 AS NUMERIC)").arg(column);
        case value_kind::text:
            return from == value_kind::text ? column : QStringLiteral("CAST(%1 AS TEXT)").arg(column);
        case value_kind::other:
            break;
        }
        return column;
    }

    QString row_order_key() const override { return QStringLiteral("rowid"); }

    QStringList catalogue_sql() const override
    {
        return {QStringLiteral("SELECT m.name, p.name, p.type, p.\"notnull\", p.dflt_value "
                               "FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                               "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
                               "AND m.name IN (SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table') "
                               "ORDER BY m.name, p.cid"),
                QStringLiteral("SELECT tbl_name, name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
                // A contains-search index counts when its table and its three
                // triggers are all there.
                QStringLiteral("SELECT t.tbl_name, v.name FROM sqlite_master v JOIN sqlite_master t "
                               "ON t.type = 'trigger' AND t.name = v.name || '_ai' "
                               "WHERE v.type = 'table' AND v.sql LIKE 'CREATE VIRTUAL TABLE%' "
                               "AND (SELECT count(*) FROM sqlite_master o WHERE o.type = 'trigger' AND o.tbl_name = t.tbl_name "
                               "     AND o.name IN (v.name || '_ad', v.name || '_au')) = 2")};
    }

    catalogue read_catalogue(connection& conn) const override
    {
        // Read through the engine's own calls: the values come as the UTF-8
        // the file holds and only those kept become texts (the driver would
        // turn each into a UTF-16 copy and a variant first).
        catalogue out;
        const QStringList statements = catalogue_sql();
        sqlite3* db = sqlite_handle(conn.db(), QStringLiteral("catalogue"));
        const auto text = [](sqlite3_stmt* st, int column) {
            const auto* bytes = reinterpret_cast<const char*>(lite::sqlite3_column_text(st, column));
            return bytes ? QString::fromUtf8(bytes, lite::sqlite3_column_bytes(st, column)) : QString();
        };
        const auto each_row = [&](const QString& sql, const std::function<void(sqlite3_stmt*)>& row) {
            const QByteArray utf8 = sql.toUtf8();
            sqlite3_stmt* st = nullptr;
            if (lite::sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
                throw db_error(lite::sqlite3_errcode(db), sql.simplified().left(80), QString::fromUtf8(lite::sqlite3_errmsg(db)));
            int rc = SQLITE_OK;
            while ((rc = lite::sqlite3_step(st)) == SQLITE_ROW)
                row(st);
            lite::sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw db_error(lite::sqlite3_errcode(db), sql.simplified().left(80), QString::fromUtf8(lite::sqlite3_errmsg(db)));
        };
        // The rows come table by table: the table is looked up once.
        QByteArray table;
        catalogue_table* at = nullptr;
        each_row(statements.at(0), [&](sqlite3_stmt* st) {
            const auto* name = reinterpret_cast<const char*>(lite::sqlite3_column_text(st, 0));
            const int length = lite::sqlite3_column_bytes(st, 0);
            if (!at || table.size() != length || std::memcmp(table.constData(), name, size_t(length)) != 0) {
                table = QByteArray(name, length);
                const QString named = QString::fromUtf8(table);
                at = &out[named.toLower()];
                if (at->name.isEmpty())
                    at->name = named;
            }
            catalogue_column c;
            c.name = text(st, 1);
            c.type = text(st, 2).toLower();
            c.not_null = lite::sqlite3_column_int(st, 3) != 0;
            c.default_sql = lite::sqlite3_column_type(st, 4) == SQLITE_NULL ? QString() : text(st, 4);
            at->columns.push_back(std::move(c));
        });
        for (int i = 1; i <= 2; ++i)
            each_row(statements.at(i), [&](sqlite3_stmt* st) { add_catalogue_index(out, text(st, 0), text(st, 1)); });
        return out;
    }

    // Read through the engine's own calls: each value as the UTF-8 the file
    // holds, in place (the driver would make a UTF-16 copy and a variant
    // of each).
    text_read read_texts(QSqlDatabase& db, const QString& sql, const QVariantList& params,
                         const std::function<void(const std::string_view* values, int columns)>& row,
                         QSqlError& error) const override
    {
        if (!db.isOpen() || !db.driver())
            return text_read::not_handled;
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return text_read::not_handled;
        sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
        if (!raw)
            return text_read::not_handled;
        const auto failed = [&] {
            error = QSqlError(QStringLiteral("text read"), QString::fromUtf8(lite::sqlite3_errmsg(raw)),
                              QSqlError::StatementError, QString::number(lite::sqlite3_errcode(raw)));
            return text_read::failed;
        };
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (lite::sqlite3_prepare_v2(raw, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
            return failed();
        const auto finalized = qScopeGuard([st] { lite::sqlite3_finalize(st); });
        std::vector<QByteArray> texts;
        texts.reserve(size_t(params.size()));
        for (qsizetype i = 0; i < params.size(); ++i) {
            const QVariant& v = params.at(i);
            const int at = int(i) + 1;
            int rc = SQLITE_OK;
            if (v.isNull())
                rc = lite::sqlite3_bind_null(st, at);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Short
                     || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Bool)
                rc = lite::sqlite3_bind_int64(st, at, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                rc = lite::sqlite3_bind_double(st, at, v.toDouble());
            else {
                texts.push_back(v.toString().toUtf8());
                rc = lite::sqlite3_bind_text(st, at, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
            }
            if (rc != SQLITE_OK)
                return failed();
        }
        int rc = SQLITE_OK;
        std::vector<std::string_view> values;
        std::vector<QByteArray> numbers;
        while ((rc = lite::sqlite3_step(st)) == SQLITE_ROW) {
            const int columns = lite::sqlite3_column_count(st);
            values.resize(size_t(std::max(columns, 1)));
            numbers.resize(size_t(std::max(columns, 1)));
            for (int c = 0; c < columns; ++c) {
                // A fraction written as the driver's value of it would be.
                if (lite::sqlite3_column_type(st, c) == SQLITE_FLOAT) {
                    numbers[size_t(c)] = QByteArray::number(lite::sqlite3_column_double(st, c), 'g',
                                                            QLocale::FloatingPointShortest);
                    values[size_t(c)] = std::string_view(numbers[size_t(c)].constData(), size_t(numbers[size_t(c)].size()));
                    continue;
                }
                const auto* bytes = reinterpret_cast<const char*>(lite::sqlite3_column_text(st, c));
                values[size_t(c)] = bytes ? std::string_view(bytes, size_t(lite::sqlite3_column_bytes(st, c))) : std::string_view();
            }
            row(values.data(), columns);
        }
        if (rc != SQLITE_DONE)
            return failed();
        return text_read::done;
    }

    bool table_exists(connection& conn, const QString& table) const override
    {
        return conn.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                           {table}).isValid();
    }

    bool column_exists(connection& conn, const QString& table, const QString& column) const override
    {
        return conn.scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                           {table, column}).isValid();
    }

    bool index_exists(connection& conn, const QString& table, const QString& index) const override
    {
        const QString name = index_name(table, index);
        if (conn.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND lower(name) = ?"), {name})
                .isValid())
            return true;
        // A contains-search index: its table and its three triggers.
        return conn.scalar(QStringLiteral(
                   "SELECT 1 FROM sqlite_master v WHERE v.type = 'table' AND lower(v.name) = ? "
                   "AND v.sql LIKE 'CREATE VIRTUAL TABLE%' AND (SELECT count(*) FROM sqlite_master t "
                   "WHERE t.type = 'trigger' AND lower(t.name) IN (? || '_ai', ? || '_ad', ? || '_au')) = 3"),
                   {name, name, name, name}).isValid();
    }

    QString server_now_sql() const override
    {
        return QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
    }

    QString client_address(connection&) const override { return {}; }
    bool connection_lost(const QSqlDatabase&, const QSqlError&) const override { return false; }
    // SQLITE_FULL: the file or its journal found no room on the disk (or
    // the file reached its largest size).
    bool disk_full(const QSqlError& error) const override
    {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        return ok && (code & 0xff) == 13;
    }

    // SUM() of whole numbers past 64 bits fails as "integer overflow".
    bool number_out_of_range(const QSqlError& error) const override
    {
        return error.databaseText().contains(QLatin1String("integer overflow"));
    }

    // SQLITE_BUSY: the busy time-out of the connection ran out while
    // another connection held the database's write lock.
    bool lock_wait_ended(const QSqlError& error) const override
    {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        return ok && (code & 0xff) == 5;
    }

    std::function<void()> cancel_hook(QSqlDatabase& db, const std::atomic<bool>& cancelled) const override
    {
        if (!db.isOpen() || !db.driver())
            return {};
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return {};
        sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
        if (!raw)
            return {};
        // An interrupt stops only what runs at that moment: every running
        // statement also looks at the flag now and then, so one that
        // starts just after the cancel stops as well.
        lite::sqlite3_progress_handler(
            raw, 1000, [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
            const_cast<std::atomic<bool>*>(&cancelled));
        return [raw] { lite::sqlite3_interrupt(raw); };
    }

    // A statement prepared on a connection that has not yet run anything
    // since another connection changed a table is planned against the
    // layout it last knew, and the driver sizes its result by that: a
    // statement first makes SQLite read the layout again.
    void see_current_layout(QSqlDatabase& db) const override
    {
        QSqlQuery look(db);
        look.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 0"));
    }

    bool may_keep(const QString& sql) const override
    {
        // SQLite prepares a kept statement again by itself when a table's
        // layout changed, but the driver keeps the number of result
        // columns it first saw: a `*` select list that then grows would be
        // read past its end. Such a text is prepared for each run, with
        // the layout as it now stands (see_current_layout).
        for (qsizetype at = sql.indexOf(QLatin1Char('*')); at >= 0; at = sql.indexOf(QLatin1Char('*'), at + 1))
            if (at == 0 || sql.at(at - 1) != QLatin1Char('('))
                return false;
        return true;
    }

    void lock_scope(connection& conn, const QString&) const override
    {
        // BEGIN IMMEDIATE already holds the database's write lock.
        if (conn.transaction_depth() == 0)
            throw db_error(-5, QStringLiteral("lock"), QStringLiteral("a numbering lock needs an open transaction"));
    }

    QString like_sql(const QString& column) const override
    {
        // SQLite's LIKE has no escape character unless one is named. Both
        // sides are read with the Arabic kaf and yeh as the Persian ones.
        return QStringLiteral("kavon_fold(%1) LIKE kavon_fold(?)").arg(column);
    }

    QString plain_like_sql(const QString& column) const override
    {
        return QStringLiteral("kavon_fold(%1) LIKE kavon_fold(?) ESCAPE '\\'").arg(column);
    }

    QString whole_number_sql(const QString& expression) const override
    {
        return QStringLiteral("(CASE WHEN trim(%1) <> '' AND trim(%1) NOT GLOB '*[^0-9]*' "
                              "AND length(ltrim(trim(%1), '0')) <= 18 THEN CAST(trim(%1) AS INTEGER) END)")
            .arg(expression);
    }

    // The spellings the trigram table may hold for a typed character: the
    // Arabic and Persian kaf and yeh are one letter to a search, but the
    // table holds the text as it was written.
    static QList<uint> spellings(uint c)
    {
        switch (c) {
        case 0x0643: case 0x06A9:
            return {0x06A9, 0x0643};
        case 0x064A: case 0x0649: case 0x06CC:
            return {0x06CC, 0x064A, 0x0649};
        default:
            return {c};
        }
    }

    // The trigram table answers a LIKE for a pattern that holds at least
    // three characters in a row besides the wildcards; for a shorter one it
    // would read itself whole, and the plain LIKE is quicker. It is asked
    // for at most six characters of such a run: every trigram it is asked
    // for costs a read of all the rows holding it, and the first letters of
    // a name are the ones most names share. A kaf or yeh in the part asked
    // for is asked in each of its spellings, one question for each; the
    // part is chosen long and with few such questions (at most four), the
    // later of two equal parts taken. It folds case more widely than LIKE
    // does; the plain LIKE decides.
    // The parts of a like pattern the trigram table is asked for, each as
    // '%part%'; empty when the pattern holds no fitting part.
    static QStringList trigram_patterns(const QString& pattern)
    {
        constexpr int most_questions = 4;
        const QList<uint> chars = pattern.toUcs4();
        qsizetype best_begin = -1, best_length = 0;
        int best_score = 0, best_questions = 0;
        qsizetype run_begin = 0;
        for (qsizetype i = 0; i <= chars.size(); ++i) {
            if (i < chars.size() && chars[i] != U'%' && chars[i] != U'_')
                continue;
            for (qsizetype end = run_begin + 3; end <= i; ++end)
                for (qsizetype length = 3; length <= std::min<qsizetype>(6, end - run_begin); ++length) {
                    int questions = 1;
                    for (qsizetype k = end - length; k < end; ++k)
                        questions *= int(spellings(chars[k]).size());
                    if (questions > most_questions)
                        continue;
                    // Each further spelling costs about one character less.
                    const int score = int(length) * 2 - (questions == 1 ? 0 : questions + 1);
                    if (best_begin < 0 || score >= best_score) {
                        best_begin = end - length;
                        best_length = length;
                        best_score = score;
                        best_questions = questions;
                    }
                }
            run_begin = i + 1;
        }
        if (best_begin < 0)
            return {};
        QList<QList<uint>> parts{{}};
        for (qsizetype k = best_begin; k < best_begin + best_length; ++k) {
            QList<QList<uint>> longer;
            for (const QList<uint>& part : parts)
                for (uint c : spellings(chars[k]))
                    longer << (QList<uint>(part) << c);
            parts = longer;
        }
        Q_ASSERT(parts.size() == best_questions);
        QStringList out;
        for (const QList<uint>& part : parts)
            out << u'%' + QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size()) + u'%';
        return out;
    }

    // A column named with its table's alias in the statement (`s.mozoh`):
    // the alias and the column's own name.
    static std::pair<QString, QString> split_column(const QString& table, const QString& column)
    {
        const qsizetype dot = column.lastIndexOf(u'.');
        if (dot < 0)
            return {table, column};
        return {column.left(dot), column.mid(dot + 1)};
    }

    QString indexed_like_sql(const QString& table, const index_def& index, const QString& column,
                             const QString& pattern, QVariantList& params, bool& lead, int most) const override
    {
        params << pattern;
        const QStringList asked = trigram_patterns(pattern);
        if (asked.isEmpty())
            return like_sql(column);
        lead = true;
        const QString owner = split_column(table, column).first;
        const QString fts = index_name(table, index.name);
        const QString limit = most > 0 ? QStringLiteral(" LIMIT ") + QString::number(most) : QString();
        // The trigram table is asked for the pattern's trigrams, which its
        // index answers many times sooner than a LIKE on the table; a table
        // over several columns proposes the rows holding them in any of
        // its columns, and the like condition decides.
        params << trigram_question(asked);
        return QStringLiteral("(%1 AND %2.rowid IN (SELECT rowid FROM %3 WHERE %3 MATCH ?%4))")
            .arg(like_sql(column), owner, fts, limit);
    }

    // The rows holding every trigram of a pattern of trigram_patterns, in
    // one of its spellings, as a question of the trigram tables.
    static QString trigram_question(const QStringList& asked)
    {
        QStringList questions;
        for (const QString& part : asked) {
            const QList<uint> core = part.mid(1, part.size() - 2).toUcs4();
            QStringList trigrams;
            for (qsizetype i = 0; i + 3 <= core.size(); ++i) {
                QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(core.constData() + i), 3);
                t.replace(u'"', QStringLiteral("\"\""));
                trigrams << u'"' + t + u'"';
            }
            questions << trigrams.join(QStringLiteral(" AND "));
        }
        return questions.size() == 1 ? questions.front() : u'(' + questions.join(QStringLiteral(") OR (")) + u')';
    }

    // Several columns: the rows any of their trigram tables proposes, in
    // one set the table's rows are read from by rowid. Each table is asked
    // for the rows holding every trigram of the text (in one of its
    // spellings) in any of its columns (a table without positions cannot
    // tell one column from another sooner than by reading the rows); the
    // like conditions decide.
    QString indexed_like_any_sql(const QString& table, const std::vector<indexed_column>& columns,
                                 const QString& pattern, QVariantList& params, bool& lead, int most) const override
    {
        const QStringList asked = trigram_patterns(pattern);
        const bool all_indexed = std::all_of(columns.begin(), columns.end(), [](const indexed_column& c) { return c.index; });
        if (asked.isEmpty() || !all_indexed || columns.size() < 2)
            return dialect::indexed_like_any_sql(table, columns, pattern, params, lead, most);
        QStringList either, sets, fts_tables;
        for (const indexed_column& c : columns) {
            either << like_sql(c.column);
            params << pattern;
        }
        const QString question = trigram_question(asked);
        const QString limit = most > 0 ? QStringLiteral(" LIMIT ") + QString::number(most) : QString();
        const QString owner = split_column(table, columns.front().column).first;
        for (const indexed_column& c : columns) {
            const QString fts = index_name(table, c.index->name);
            if (fts_tables.contains(fts))
                continue;
            fts_tables << fts;
            sets << QStringLiteral("SELECT r FROM (SELECT rowid AS r FROM %1 WHERE %1 MATCH ?%2)").arg(fts, limit);
            params << question;
        }
        lead = true;
        return QStringLiteral("((%1) AND %2.rowid IN (%3))")
            .arg(either.join(QStringLiteral(" OR ")), owner, sets.join(QStringLiteral(" UNION ")));
    }

    // Text compares byte by byte: every text beginning with `text` lies
    // between it and it followed by the last code point.
    QString begins_sql(const QString& column, const QString& text, QVariantList& params) const override
    {
        params << text << text + QString::fromUcs4(U"\U0010FFFF");
        return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column);
    }

    bool has_contains_search(connection&) const override { return true; }

    // The rows come by rowid from the trigram table; no other index of the
    // table is walked instead.
    QString lead_table_sql(const QString& table) const override { return table + QStringLiteral(" NOT INDEXED"); }
    // The planner keeps the tables of a CROSS JOIN in the order written.
    QString ordered_join_sql() const override { return QStringLiteral("CROSS JOIN"); }
    // The walk is a subquery of its own, read as far as its LIMIT: the
    // rowid goes with each row for a contains-search condition to name.
    QString walked_rows_sql(const QString& table, const QString& where, const QString& order, qint64 walked) const override
    {
        return QStringLiteral("(SELECT rowid AS rowid, * FROM %1 WHERE %2 ORDER BY %3 LIMIT %4) %1")
            .arg(table, where, order, QString::number(walked));
    }
    // The unary plus keeps the column out of every index choice.
    QString row_tested_sql(const QString& column) const override { return QStringLiteral("+") + column; }
    // The sampled statistics (analysis_limit) may see a key column as one
    // value and send the lookup through a wider index.
    QString through_index_sql(const QString& table, const QString& alias, const QString& index) const override
    {
        return table + u' ' + alias + QStringLiteral(" INDEXED BY ") + index_name(table, index);
    }

    QString persian_order(const QString& expression) const override
    {
        return expression + QStringLiteral(" COLLATE persian");
    }

    bool has_persian_collation(connection&) const override { return true; }
    bool has_unicode_encoding(connection&) const override { return true; }
    void prepare_database(connection&) const override {}
};

} // namespace

std::unique_ptr<dialect> make_sqlite_dialect() { return std::make_unique<sqlite_dialect>(); }

} // namespace kavon
