// Copying base data between two year databases: a million centres of one
// company into another year, against the engine's own bulk path for the
// same rows (SQLite: INSERT ... SELECT across an attached file; PostgreSQL:
// COPY out of one database piped into COPY into the other).
//
//   bench_base_copy [rows=1000000]
// KAVON_TEST_ENGINE=pg (with KAVON_TEST_PG) measures PostgreSQL.
// Goal: within 1.5x of the engine's own path.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>

#include "database/connection.h"
#include "database/copy/base_copy.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Gives the wall time in seconds of a bash script, the start of bash and of the database tools
// included. A nonzero exit status prints what the script wrote to stderr, and the elapsed time is
// returned all the same.
double shell(const QString& script)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    // -1 waits without a limit; the default of 30 seconds could end the wait before a large copy
    // is done.
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::printf("reference failed: %s\n", p.readAllStandardError().constData());
    return t.elapsed() / 1000.0;
}

QString pg_args(const connection_params& p)
{
    // User and database go in through one arg call, so a percent sign in the user name is not
    // taken for the next place marker.
    return QStringLiteral("-h '%1' -p %2 -U %3 -d %4 -q").arg(p.host).arg(p.port).arg(p.user, p.database);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const bool sqlite = test::engine_under_test() == engine_kind::sqlite;
    // The copy under test writes to tp and the engine's own path to rp, so both start from an
    // empty table and read the same source.
    const connection_params sp = test::fresh_database_params(), tp = test::fresh_database_params(),
                            rp = test::fresh_database_params();
    auto source = connection::open(sp);
    auto target = connection::open(tp);
    auto reference = connection::open(rp);
    for (connection* c : {source.get(), target.get(), reference.get()})
        test::create_tables(*c, {QStringLiteral("center")});
    {
        transaction tx(*source);
        // Codes repeat after 9,999 rows: i = 1 and i = 10000 both give c1, while the names stay
        // different.
        source->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO center (center_code, center_name, center_debit, center_attach, company) "
                                    "SELECT 'c' || (i % 9999), 'مرکز هزينه شماره ' || i, i, 'شرح مرکز', 1 FROM n"),
                     {rows});
        tx.commit();
    }
    // Closed before the timing, so this process holds no connection to the database that the
    // external tool writes.
    reference.reset();

    QElapsedTimer t;
    t.start();
    copy_request r;
    r.kind = copy_kind::year;
    r.keys = QStringList{QStringLiteral("center")};
    r.source_company = 1;
    r.bring_target_current = false;
    const copy_report rep = copy_base_data(*source, *target, r);
    const double own = t.elapsed() / 1000.0;
    if (!rep.failed.isEmpty())
        std::printf("copy failed: %s\n", qPrintable(rep.reasons.join(QStringLiteral(" | "))));

    double tool;
    if (sqlite) {
        // The tool opens the reference file and attaches the source as s. SELECT * relies on equal
        // column order, which holds because create_tables made both tables.
        tool = shell(QStringLiteral("sqlite3 '%1' \"ATTACH '%2' AS s; BEGIN; DELETE FROM center WHERE company = 1; "
                                    "INSERT INTO center SELECT * FROM s.center WHERE company = 1; COMMIT;\"")
                         .arg(rp.database, sp.database));
    } else {
        // The second psql reads its COPY rows from the pipe, and the exit status bash hands back
        // is that of this last command.
        tool = shell(QStringLiteral("psql %1 -c 'COPY (SELECT * FROM center WHERE company = 1) TO STDOUT' | "
                                    "psql %2 -c 'BEGIN; DELETE FROM center WHERE company = 1; COPY center FROM STDIN; COMMIT;'")
                         .arg(pg_args(sp), pg_args(rp)));
    }
    // Below 1 the copy beats the engine's path; 6 s against 4 s gives 1.5, which still meets the
    // goal.
    const double ratio = own / tool;
    std::printf("%s: %lld rows copied in %.2f s, the engine's own path %.2f s\n", sqlite ? "sqlite" : "pg",
                static_cast<long long>(rep.rows), own, tool);
    std::printf("base-data copy of %d rows against the engine's own path: %.2f x, goal <= 1.5 x: %s\n", rows, ratio,
                ratio <= 1.5 ? "met" : "missed");
    return 0;
}
