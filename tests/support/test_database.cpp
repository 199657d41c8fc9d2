#include "tests/support/test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <map>
#include <set>
#include <vector>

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

// Every test program makes its own databases, named after its run (the
// parent process: ctest, or a shell) and itself: kt_<run>_<pid>_..., and
// drops them when it ends. What a killed program or run leaves behind is
// dropped by the first program on the cluster that takes the cleaning lock,
// once that run has ended, so a cluster used for many runs does not fill
// the disk. Nothing of a running run is dropped meanwhile: dropping a
// database makes the server write a checkpoint, and a program that dropped
// the databases of every program ended before it would wait minutes.
void drop_databases_of_ended_runs(connection& admin, const pg_target& t)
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
        const qint64 run = parts.value(1).toLongLong(&ok);
        if (!ok || run == ::getppid() || run == QCoreApplication::applicationPid())
            continue;
        if (::kill(static_cast<pid_t>(run), 0) == 0 || errno != ESRCH)
            continue;
        try {
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const db_error&) {
            // Another cluster user dropped it first.
        }
    }
    admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(74120)"));
}

// The databases this program made, dropped when it ends.
std::vector<std::pair<connection_params, QString>>& own_databases()
{
    static std::vector<std::pair<connection_params, QString>> made;
    return made;
}

void drop_own_databases()
{
    for (auto& [admin_params, name] : own_databases()) {
        try {
            auto admin = connection::open(admin_params);
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const db_error&) {
            // Left for the cleaning of a later run.
        }
    }
    own_databases().clear();
}

// The empty, prepared database every test database of this run is copied
// from (CREATE DATABASE ... TEMPLATE), made by the first test program that
// needs it. A run is the programs of one parent (ctest, or a shell): the
// name carries the parent's process id, so that two runs on one cluster
// never share it, and the databases of ended programs are dropped as above.
QString prepared_template(connection& admin, connection_params p)
{
    static std::map<QString, QString> made;
    const QString key = p.host + u':' + QString::number(p.port);
    if (const auto it = made.find(key); it != made.end())
        return it->second;
    const QString name = QStringLiteral("kt_%1_template").arg(::getppid());
    admin.scalar(QStringLiteral("SELECT pg_advisory_lock(74122)"));
    auto unlock = qScopeGuard([&] { admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(74122)")); });
    if (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {name}).toInt() == 0) {
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name));
        p.database = name;
        {
            auto conn = connection::open(p);
            conn->sql().prepare_database(*conn);
        }
        // A template is copied only when no session is on it: wait until
        // the preparing session has left the server.
        QElapsedTimer clock;
        clock.start();
        while (admin.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ?"), {name}).toInt() > 0
               && clock.elapsed() < 120000)
            QTest::qWait(5);
    }
    made.emplace(key, name);
    return name;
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
    drop_databases_of_ended_runs(*admin, t);
    const QString from = prepared_template(*admin, p);
    const connection_params admin_params = p;
    p.database = QStringLiteral("kt_%1_%2_%3_%4")
                     .arg(::getppid())
                     .arg(QCoreApplication::applicationPid())
                     .arg(QDateTime::currentMSecsSinceEpoch() % 100000)
                     .arg(n);
    admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(p.database, from));
    if (own_databases().empty())
        qAddPostRoutine(drop_own_databases);
    own_databases().emplace_back(admin_params, p.database);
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

namespace {
// Fiscal years are databases shared by every test program on one cluster.
// A program reserves its years with session advisory locks, held on a
// connection of its own until it ends (the server frees them when it dies):
// the year and the years just before and after it, which the tests of
// earlier-year reports read. A year another program holds, or beside one,
// is never handed out, created or dropped here.
constexpr int year_lock_class = 74123;
std::map<QString, std::unique_ptr<connection>>& year_reservations()
{
    static std::map<QString, std::unique_ptr<connection>> held;
    return held;
}

// The years this program reserved, by cluster: their databases, and those
// of the years beside them (a carried year, an earlier year's reports),
// are the program's own, dropped when it ends.
std::map<QString, std::vector<int>>& reserved_years()
{
    static std::map<QString, std::vector<int>> years;
    return years;
}

void release_year_reservations()
{
    // The years are dropped while still reserved, so that no other program
    // takes one of them meanwhile.
    for (const auto& [key, years] : reserved_years()) {
        const auto held = year_reservations().find(key);
        if (held == year_reservations().end())
            continue;
        connection& admin = *held->second;
        for (const int year : years)
            for (int y = year - 1; y <= year + 1; ++y) {
                try {
                    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(year_store::database_name(QString::number(y))));
                } catch (const db_error&) {
                    // Left for the leftover check to name.
                }
            }
    }
    reserved_years().clear();
    year_reservations().clear();
}

connection& reservation_connection(const server_entry& server)
{
    connection_params p = year_store::params(server, QStringLiteral("2000"));
    p.database = QStringLiteral("postgres");
    const QString key = p.host + u':' + QString::number(p.port);
    auto& held = year_reservations();
    auto it = held.find(key);
    if (it == held.end()) {
        if (held.empty())
            qAddPostRoutine(release_year_reservations);
        it = held.emplace(key, connection::open(p)).first;
    }
    return *it->second;
}

bool reserve_year(const server_entry& server, int year)
{
    connection& conn = reservation_connection(server);
    std::vector<int> taken;
    for (int y = year - 1; y <= year + 1; ++y) {
        if (!conn.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1, %2)").arg(year_lock_class).arg(y)).toBool()) {
            for (const int t : taken)
                conn.scalar(QStringLiteral("SELECT pg_advisory_unlock(%1, %2)").arg(year_lock_class).arg(t));
            return false;
        }
        taken.push_back(y);
    }
    reserved_years()[conn.params().host + u':' + QString::number(conn.params().port)].push_back(year);
    return true;
}
} // namespace

QString private_year(const server_entry& server, bool create)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int number = 2000 + QRandomGenerator::global()->bounded(7999);
        const QString year = QString::number(number);
        if (!server.local && !reserve_year(server, number))
            continue;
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
