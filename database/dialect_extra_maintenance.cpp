#include "database/dialect_extra_maintenance.h"

#include <QFileInfo>
#include <stdexcept>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_backup.h"

namespace kavon {

namespace {

bool on_sqlite(connection& conn)
{
    return conn.engine() == engine_kind::sqlite;
}

// The table's oid on PostgreSQL, found by its catalogue name in the
// session's schema (names are bound, never spliced).
const QString pg_table_oid = QStringLiteral(
    "(SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relname = ? AND n.nspname = current_schema())");

// For statements that take no bound values, such as CREATE ROLE or CREATE SERVER. Quotes inside
// the text are doubled, so O'Neil becomes 'O''Neil'. The text is taken by value because replace
// changes it in place.
QString literal(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

// Inner double quotes are doubled, so a"b becomes "a""b". PostgreSQL matches a quoted name with
// its case exactly, which is why several callers lower-case the name before passing it.
QString quoted_name(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

bool table_has_statistics(connection& conn, const QString& table)
{
    // SQLite has sqlite_stat1 only once ANALYZE has run, and a select from a missing table is an
    // error, so its presence is asked first; without it the invalid QVariant means no statistics.
    // On PostgreSQL pg_stats shows only columns the session's role may read.
    const QVariant found = on_sqlite(conn)
        ? conn.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'")).isValid()
            ? conn.scalar(QStringLiteral("SELECT 1 FROM sqlite_stat1 WHERE lower(tbl) = lower(?) LIMIT 1"), {table})
            : QVariant()
        : conn.scalar(QStringLiteral("SELECT 1 FROM pg_stats WHERE schemaname = current_schema() AND lower(tablename) = lower(?) LIMIT 1"),
                      {table});
    return found.isValid();
}

void refresh_bulk_statistics(connection& conn, const QStringList& tables)
{
    QStringList names;
    for (const QString& t : tables)
        names << quoted_name(t.toLower());
    conn.sql().refresh_table_statistics(conn, names);
}

// Only measures and collects; the refresh comes after the loop, in one call for the tables found
// due.
void refresh_stale_statistics(connection& conn, const QStringList& tables)
{
    QStringList stale;
    try {
        // Asked once for the whole list, as the answer holds for all tables of the database.
        // PostgreSQL always has its catalogue, so there it is simply true.
        const bool measured = !on_sqlite(conn)
            || conn.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'")).isValid();
        for (const QString& t : tables) {
            // A table listed twice, in whatever case, is refreshed once.
            if (stale.contains(t, Qt::CaseInsensitive))
                continue;
            bool due = false;
            if (on_sqlite(conn)) {
                // The rows now, from the table's last row id (one step down
                // its tree), against the rows its statistics were taken at.
                const double now = conn.scalar(QStringLiteral("SELECT MAX(rowid) FROM ") + quoted_name(t)).toDouble();
                const QVariant stat = measured
                    ? conn.scalar(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE lower(tbl) = lower(?) LIMIT 1"), {t})
                    : QVariant();
                // The first number of a stat text is the row count ANALYZE saw: "5000 12 1" gives
                // 5000. A missing row gives 0, which the next line tells apart by isValid.
                const double then = stat.toString().section(QLatin1Char(' '), 0, 0).toDouble();
                // Due when the table has more than doubled or less than halved, with 1000 rows of
                // slack so that small tables are not measured over and over. Statistics taken at
                // 5000 rows are stale above 11000 or below 2000; a table without any is due above
                // 1000.
                due = !stat.isValid() ? now > 1000 : (now > 2 * then + 1000 || then > 2 * now + 1000);
            } else {
                // The table's pages now against those it had when measured
                // (the server's counts of changed rows reach its view only
                // a while after the writer's commit; its file's size at once).
                const std::vector<QVariantList> r = conn.rows(
                    QStringLiteral("SELECT c.relpages, pg_relation_size(c.oid) / current_setting('block_size')::int "
                                   "FROM pg_class c WHERE c.oid = %1")
                        .arg(pg_table_oid),
                    {t.toLower()});
                if (!r.empty()) {
                    const double then = r.front().value(0).toDouble(), now = r.front().value(1).toDouble();
                    // The same rule in pages, with a slack of 128: a table measured at 100 pages
                    // is due above 328, one measured at 1000 is due below 436.
                    due = now > 2 * then + 128 || then > 2 * now + 128;
                }
            }
            if (due)
                stale << t;
        }
    } catch (const db_error&) {
        // Fresh statistics are only a help, so a failed reading ends the work quietly, dropping
        // even the tables already found due. An error from the refresh below is outside this try
        // and does reach the caller.
        return;
    }
    if (!stale.isEmpty())
        refresh_bulk_statistics(conn, stale);
}

void settle_deleted_rows(connection& conn, const QStringList& tables)
{
    // PostgreSQL refuses VACUUM inside a transaction block. The check comes before the engine is
    // asked, so a wrong call shows on SQLite as well.
    if (conn.transaction_depth() > 0)
        throw std::logic_error("deleted rows are settled outside a transaction");
    // Must stay ahead of the VACUUM: without table names that statement would work through the
    // whole database.
    if (tables.isEmpty())
        return;
    if (on_sqlite(conn)) {
        refresh_bulk_statistics(conn, tables);
        return;
    }
    QStringList names;
    for (const QString& t : tables)
        names << quoted_name(t.toLower());
    conn.exec(QStringLiteral("VACUUM (ANALYZE) ") + names.join(QStringLiteral(", ")));
}

bool has_row_identifiers(engine_kind engine)
{
    return engine == engine_kind::postgres;
}

QStringList primary_key_columns(connection& conn, const QString& table)
{
    QStringList out;
    // Columns come in key order, not table order: a key (b, a) on a table (a, b) gives b, a.
    // SQLite's pk is the column's place in the key from 1, and 0 outside it; PostgreSQL gives that
    // place through array_position in indkey. A table without a primary key gives an empty list.
    const auto rows = on_sqlite(conn)
                          ? conn.rows(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
                                      {table})
                          : conn.rows(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a "
                                                     "ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                                     "WHERE i.indisprimary AND i.indrelid = ")
                                          + pg_table_oid
                                          + QStringLiteral(" ORDER BY array_position(i.indkey::int2[], a.attnum)"),
                                      {table});
    for (const QVariantList& r : rows)
        out << r.value(0).toString();
    return out;
}

void add_rowguid_key(connection& conn, const QString& table)
{
    if (on_sqlite(conn))
        throw db_error(-1, QStringLiteral("rowguid"), QStringLiteral("the embedded store keeps its own row ids"));
    // The default is evaluated per row, so existing rows get distinct values and the NOT NULL key
    // holds at once. PostgreSQL refuses the statement when the table already has a primary key.
    conn.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN rowguid uuid NOT NULL DEFAULT gen_random_uuid() PRIMARY KEY")
                  .arg(quoted_name(table)));
}

bool drop_rowguid_key(connection& conn, const QString& table)
{
    if (on_sqlite(conn))
        return false;
    // Three cases: a key of rowguid alone is dropped with its column; a key that joins rowguid
    // with other columns is left whole and false returned; a key without rowguid stays and only
    // the column goes.
    const QStringList key = primary_key_columns(conn, table);
    const bool own_key = key == QStringList{QStringLiteral("rowguid")};
    if (!own_key && key.contains(QStringLiteral("rowguid")))
        return false;
    transaction tx(conn);
    if (own_key) {
        // The constraint's name is read from the catalogue, since a key may have been named freely
        // when it was made.
        const QString name = conn.scalar(QStringLiteral("SELECT conname FROM pg_constraint WHERE contype = 'p' "
                                                        "AND conrelid = ")
                                             + pg_table_oid,
                                         {table})
                                 .toString();
        conn.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(quoted_name(table), quoted_name(name)));
    }
    conn.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN rowguid").arg(quoted_name(table)));
    tx.commit();
    return true;
}

// The text begins with a space so that it can be appended straight to a view's select. SQLite
// views cannot be written through, so there it is empty.
QString view_check_option(engine_kind engine)
{
    return engine == engine_kind::postgres ? QStringLiteral(" WITH CHECK OPTION") : QString();
}

void drop_view(connection& conn, const QString& view)
{
    conn.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(quoted_name(view)));
}

bool has_reading_role(engine_kind engine)
{
    return engine == engine_kind::postgres;
}

bool role_connected(connection& conn, const QString& role)
{
    if (on_sqlite(conn))
        return false;
    // pg_stat_activity covers the whole server, so a session of the role in another database
    // counts too.
    return conn.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = ?"), {role}).toInt() > 0;
}

void grant_view_reader(connection& conn, const QString& role, const QString& password, const QStringList& views)
{
    if (on_sqlite(conn))
        return;
    const QString who = quoted_name(role);
    // The password is used only when the role is created; a role that exists keeps the one it has.
    if (!conn.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isValid())
        conn.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(who, literal(password)));
    // Revoking first leaves the role with just the listed views among its own grants in public,
    // whatever an earlier call gave. In one transaction, other sessions never see the role
    // stripped of views it is about to get back.
    transaction tx(conn);
    conn.exec(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(who));
    for (const QString& v : views)
        conn.exec(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(quoted_name(v), who));
    tx.commit();
}

bool views_read_other_databases(engine_kind engine)
{
    return engine == engine_kind::postgres;
}

bool other_database_exists(connection& conn, const QString& name)
{
    if (on_sqlite(conn))
        return false;
    return conn.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isValid();
}

// Needs at least one view, as LIMIT TO takes no empty list. It opens no transaction of its own, so
// steps done before a refusal stay unless the caller holds one.
QString link_other_database_views(connection& conn, const QString& name, const QStringList& views)
{
    if (on_sqlite(conn))
        throw db_error(-1, QStringLiteral("views"), QStringLiteral("a view reads its own database only"));
    // Every name here is the system's own (account + a checked year, the
    // fixed view names); the server options are quoted literals.
    const QString schema = QStringLiteral("year_") + name;
    const QString server = QStringLiteral("kavon_") + name;
    const connection_params& p = conn.params();
    QStringList options{QStringLiteral("dbname %1").arg(literal(name))};
    // Host and port go together: with no host set both are left out and the client library's
    // defaults apply.
    if (!p.host.isEmpty())
        options << QStringLiteral("host %1").arg(literal(p.host)) << QStringLiteral("port %1").arg(literal(QString::number(p.port)));
    conn.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS postgres_fdw"));
    // Clearing the schema and then the server, each with what depends on it, lets the call be
    // repeated for the same name: the foreign tables go with the first, the user mapping with the
    // second.
    conn.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(quoted_name(schema)));
    conn.exec(QStringLiteral("DROP SERVER IF EXISTS %1 CASCADE").arg(quoted_name(server)));
    conn.exec(QStringLiteral("CREATE SERVER %1 FOREIGN DATA WRAPPER postgres_fdw OPTIONS (%2)")
                  .arg(quoted_name(server), options.join(QStringLiteral(", "))));
    // The session's own login, without its password: a server that asks
    // for one refuses here, and the views keep to the current year.
    conn.exec(QStringLiteral("CREATE USER MAPPING FOR CURRENT_USER SERVER %1 OPTIONS (user %2)")
                  .arg(quoted_name(server), literal(conn.scalar(QStringLiteral("SELECT current_user")).toString())));
    conn.exec(QStringLiteral("CREATE SCHEMA %1").arg(quoted_name(schema)));
    QStringList names;
    for (const QString& v : views)
        names << quoted_name(v.toLower());
    // The first step that actually connects to the other database; those before it only write to
    // the local catalogue.
    conn.exec(QStringLiteral("IMPORT FOREIGN SCHEMA public LIMIT TO (%1) FROM SERVER %2 INTO %3")
                  .arg(names.join(QStringLiteral(", ")), quoted_name(server), quoted_name(schema)));
    return schema;
}

// An unknown schema or table gives an empty list, just as SQLite does. The table is lower-cased
// before matching, the schema is taken as given.
QStringList schema_columns(connection& conn, const QString& schema, const QString& table)
{
    QStringList out;
    if (on_sqlite(conn))
        return out;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT lower(column_name) FROM information_schema.columns "
                                                          "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
                                           {schema, table.toLower()}))
        out << r.value(0).toString();
    return out;
}

QString first_publication(connection& conn)
{
    if (on_sqlite(conn))
        return {};
    // Ordering by oid keeps the choice steady when there are several; with none the result is an
    // empty string.
    return conn.scalar(QStringLiteral("SELECT pubname FROM pg_publication ORDER BY oid LIMIT 1")).toString();
}

QStringList unpublished_tables(connection& conn)
{
    QStringList out;
    // A publication for all tables already covers everything, and PostgreSQL refuses to add single
    // tables to it, so nothing is listed for add_to_publication.
    if (on_sqlite(conn)
        || conn.scalar(QStringLiteral("SELECT 1 FROM pg_publication WHERE puballtables LIMIT 1")).isValid())
        return out;
    const auto rows = conn.rows(QStringLiteral(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind = 'r' AND n.nspname = current_schema() "
        "AND NOT EXISTS (SELECT 1 FROM pg_publication_rel p WHERE p.prrelid = c.oid) ORDER BY c.relname"));
    for (const QVariantList& r : rows)
        out << r.value(0).toString();
    return out;
}

void add_to_publication(connection& conn, const QString& publication, const QString& table)
{
    conn.exec(QStringLiteral("ALTER PUBLICATION %1 ADD TABLE %2").arg(quoted_name(publication), quoted_name(table)));
}

bool server_has_encryption_certificate(connection&)
{
    return false;
}

QString catalogue_spelling(engine_kind engine, const QString& name)
{
    // PostgreSQL folds unquoted names to lower case, so a table created as Letters is found in its
    // catalogue as letters.
    return engine == engine_kind::postgres ? name.toLower() : name;
}
QString shipped_database_suffix(engine_kind engine)
{
    return engine == engine_kind::sqlite ? QStringLiteral(".sqlite") : QStringLiteral(".dump");
}

void install_shipped_database(connection& conn, const QString& name, const QString& file)
{
    connection_params target = conn.params();
    // On SQLite the new file goes beside the current one: with /data/a.sqlite open, the name b
    // gives /data/b.sqlite. On PostgreSQL only the database name changes, host and login staying
    // those of the connection.
    if (conn.engine() == engine_kind::sqlite)
        target.database = QFileInfo(conn.params().database).absolutePath() + u'/' + name + QStringLiteral(".sqlite");
    else
        target.database = name;
    // Asked before anything is created or restored, so an existing database is refused untouched.
    if (conn.sql().database_exists(target))
        throw db_error(-12, QStringLiteral("install"), QStringLiteral("database %1 exists").arg(name));
    if (conn.engine() == engine_kind::postgres)
        conn.sql().create_database(target);
    restore_engine_backup(conn.engine(), file, target);
}
} // namespace kavon
