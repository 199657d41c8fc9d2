// Time to give an empty year database every table and index, per engine,
// against running the same generated DDL as one plain script through the
// engine's own client (sqlite3, psql).
//
//   bench_create_year [sqlite] [pg]
// PostgreSQL needs KAVON_TEST_PG (tools/pg-test-cluster.sh start DIR).
// Goal: within 1.5x of the plain script; under 2 s on SQLite.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Kept odd so that built[runs / 2] in bench() is a true middle value: index 1 of the three sorted
// times.
constexpr int runs = 3;

// Opening the fresh database happens before the timer starts, so the returned milliseconds cover
// create_year_tables alone.
double build_once()
{
    auto conn = connection::open(test::fresh_database_params());
    QElapsedTimer t;
    t.start();
    const int created = create_year_tables(*conn);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // A build that left tables out would look fast, so the count is held against the schema; the
    // throw ends the program through main's catch with exit code 1.
    if (created != int(schema::year().tables().size()))
        throw std::runtime_error("not every table was created");
    return ms;
}

// The session settings come first so they are in force for every CREATE that follows. The join
// only puts separators between statements, hence the extra one that closes the last.
QString ddl_script(const dialect& sql)
{
    // The same session settings as the program's own connections, so the
    // script and the builder write the same way.
    QStringList statements = sql.session_sql();
    for (const table_def& t : schema::year().tables())
        statements << sql.create_table_sql(t);
    return statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
}

// n keeps the SQLite runs apart: runs 0, 1 and 2 write plain0, plain1 and plain2.sqlite, so none
// of them meets tables that are already there.
double script_once(const QString& script_path, bool sqlite, const QString& work_dir, int n)
{
    QProcess p;
    QStringList args;
    QString program;
    if (sqlite) {
        // -bail here and ON_ERROR_STOP below make the client stop at the first failing statement
        // with a non-zero exit code, which the check after the run depends on.
        program = QStringLiteral("sqlite3");
        args << QStringLiteral("-bail") << work_dir + QStringLiteral("/plain%1.sqlite").arg(n)
             << QStringLiteral(".read ") + script_path;
    } else {
        const connection_params params = test::fresh_database_params();
        program = QStringLiteral("psql");
        args << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-v") << QStringLiteral("ON_ERROR_STOP=1")
             << QStringLiteral("-h") << params.host << QStringLiteral("-p") << QString::number(params.port)
             << QStringLiteral("-U") << params.user << QStringLiteral("-d") << params.database
             << QStringLiteral("-f") << script_path;
    }
    // Started before the process, so the figure includes launching the client and its opening of
    // the database.
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    // The wait is in milliseconds, ten minutes in all; it also returns false when the client could
    // not be started, for example because it is not installed.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError())).toStdString());
    return double(t.nsecsElapsed()) / 1e6;
}

void bench(const QString& engine)
{
    // build_once and script_once pass no engine to the test helpers; the choice travels in this
    // variable, so it has to be set before either is called.
    qputenv("KAVON_TEST_ENGINE", engine.toLatin1());
    const bool sqlite = engine == QLatin1String("sqlite");
    QTemporaryDir dir;
    const std::unique_ptr<dialect> sql = dialect::make(sqlite ? engine_kind::sqlite : engine_kind::postgres);
    const QString script_path = dir.path() + QStringLiteral("/year.sql");
    {
        // The inner block closes the file, and so flushes it, before a client reads it.
        QFile f(script_path);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the script");
        f.write(ddl_script(*sql).toUtf8());
    }
    std::vector<double> built, plain;
    // Both sides run in every pass, so a slow spell of the machine falls on both.
    for (int i = 0; i < runs; ++i) {
        built.push_back(build_once());
        plain.push_back(script_once(script_path, sqlite, dir.path(), i));
    }
    std::sort(built.begin(), built.end());
    std::sort(plain.begin(), plain.end());
    const double b = built[runs / 2], s = plain[runs / 2];
    std::printf("%s: create_year_tables %.1f ms, plain script %.1f ms (%zu tables, %d runs each, medians)\n",
                qPrintable(engine), b, s, schema::year().tables().size(), runs);
    std::printf("create year over plain script (%s): %.2f x, goal <= 1.5 x: %s\n", qPrintable(engine), b / s,
                b / s <= 1.5 ? "met" : "missed");
    if (sqlite)
        std::printf("create year (sqlite): %.1f ms, goal < 2000 ms: %s\n", b, b < 2000 ? "met" : "missed");
}

} // namespace

// A missed goal is only printed and still exits 0; 1 means an error was thrown, 2 an unknown
// engine name.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList engines = app.arguments().mid(1);
    if (engines.isEmpty()) {
        engines << QStringLiteral("sqlite");
        if (!qEnvironmentVariable("KAVON_TEST_PG").isEmpty())
            engines << QStringLiteral("pg");
    }
    try {
        for (const QString& e : engines) {
            if (e != QLatin1String("sqlite") && e != QLatin1String("pg")) {
                std::fprintf(stderr, "usage: bench_create_year [sqlite] [pg]\n");
                return 2;
            }
            bench(e);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
