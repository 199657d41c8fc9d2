#include "tests/support/test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <set>

#include "database/data_root.h"
#include "database/dialect.h"
#include "database/schema.h"

namespace kavon::test {

namespace {
QAtomicInt g_counter;

QTemporaryDir& temp_dir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kavon-test-XXXXXX"));
    return dir;
}

struct pg_target {
    QString host;
    int port = 5432;
    QString user;
};

pg_target parse_target(const QString& setting)
{
    pg_target t;
    for (const QString& part : setting.split(u' ', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(u'=');
        const QString key = part.left(eq), value = part.mid(eq + 1);
        if (key == QLatin1String("host")) t.host = value;
        else if (key == QLatin1String("port")) t.port = value.toInt();
        else if (key == QLatin1String("user")) t.user = value;
    }
    return t;
}

pg_target pg_from_env()
{
    const QString setting = qEnvironmentVariable("KAVON_TEST_PG");
    if (setting.isEmpty())
        throw db_error(-20, QStringLiteral("test"),
                       QStringLiteral("KAVON_TEST_PG is not set; run the tests through tools/dev.sh test"));
    return parse_target(setting);
}

// Every test program makes its own databases (kt_<pid>_...) and leaves them
// behind when it ends. The first program on a cluster to take the cleaning
// lock drops the databases of programs that are no longer running, so a
// cluster used for many runs does not fill the disk.
void drop_databases_of_ended_programs(connection& admin, const pg_target& t)
{
    static std::set<QString> cleaned;
    const QString key = t.host + u':' + QString::number(t.port);
    if (!cleaned.insert(key).second)
        return;
    if (!admin.scalar(QStringLiteral("SELECT pg_try_advisory_lock(74120)")).toBool())
        return;
    const auto names = admin.rows(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'kt\\_%'"));
    for (const QVariantList& row : names) {
        const QString name = row.value(0).toString();
        const QStringList parts = name.split(u'_');
        bool ok = false;
        const qint64 pid = parts.value(1).toLongLong(&ok);
        if (!ok || pid == QCoreApplication::applicationPid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        try {
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const db_error&) {
            // Another cluster user dropped it first.
        }
    }
    admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(74120)"));
}

// A new empty database on the cluster `t`.
connection_params fresh_pg_database(const pg_target& t, int n)
{
    connection_params p;
    p.engine = engine_kind::postgres;
    p.host = t.host;
    p.port = t.port;
    p.user = t.user;
    p.database = QStringLiteral("postgres");
    auto admin = connection::open(p);
    drop_databases_of_ended_programs(*admin, t);
    p.database = QStringLiteral("kt_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch() % 100000).arg(n);
    admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(p.database));
    auto conn = connection::open(p);
    conn->sql().prepare_database(*conn);
    return p;
}
} // namespace

engine_kind engine_under_test()
{
    return qEnvironmentVariable("KAVON_TEST_ENGINE") == QLatin1String("pg") ? engine_kind::postgres : engine_kind::sqlite;
}

QString engine_label() { return engine_under_test() == engine_kind::postgres ? QStringLiteral("pg") : QStringLiteral("sqlite"); }

QString temp_data_root()
{
    const QString root = temp_dir().path() + QStringLiteral("/root");
    QDir().mkpath(root);
    return root;
}

connection_params fresh_database_params()
{
    connection_params p;
    const int n = g_counter.fetchAndAddRelaxed(1);
    if (engine_under_test() == engine_kind::sqlite) {
        p.engine = engine_kind::sqlite;
        p.database = temp_dir().path() + QStringLiteral("/db%1.sqlite").arg(n);
        return p;
    }
    return fresh_pg_database(pg_from_env(), n);
}

std::unique_ptr<connection> fresh_database() { return connection::open(fresh_database_params()); }

std::unique_ptr<connection> fresh_subscriber_database()
{
    const QString setting = qEnvironmentVariable("KAVON_TEST_PG_SUBSCRIBER");
    if (setting.isEmpty() || engine_under_test() != engine_kind::postgres)
        return nullptr;
    return connection::open(fresh_pg_database(parse_target(setting), g_counter.fetchAndAddRelaxed(1)));
}

void create_tables(connection& conn, const QStringList& tables)
{
    QStringList named = tables;
    // The cartable's serials are counted in issued_number: tables holding
    // the cartable bring it along.
    if (named.contains(QStringLiteral("Kavon_inbox"), Qt::CaseInsensitive)
        && !named.contains(QStringLiteral("issued_number"), Qt::CaseInsensitive)
        && !conn.sql().table_exists(conn, QStringLiteral("issued_number")))
        named << QStringLiteral("issued_number");
    for (const QString& name : named)
        for (const QString& sql : conn.sql().create_table_sql(schema::year().table(name)))
            conn.exec(sql);
}

QString private_year(const server_entry& server, bool create)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString year = QString::number(2000 + QRandomGenerator::global()->bounded(7999));
        if (year_store::exists(server, year))
            continue;
        if (!create)
            return year;
        try {
            year_store::create(server, year);
            return year;
        } catch (const db_error&) {
            // Taken by another program between the look and the create.
        }
    }
    throw db_error(-21, QStringLiteral("test"), QStringLiteral("no free fiscal year for the test"));
}

QString test_server_text()
{
    data_root::set(temp_data_root());
    if (engine_under_test() == engine_kind::sqlite)
        return QStringLiteral("local");
    const pg_target t = pg_from_env();
    installation_settings::set_value(QStringLiteral("sql_login_name"), t.user);
    installation_settings::set_value(QStringLiteral("sql_login_password"), QString());
    return t.host + u':' + QString::number(t.port);
}

} // namespace kavon::test
