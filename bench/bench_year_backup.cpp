// Backup and verify of a year database holding many letters, against the
// engine's own tools doing the same: `sqlite3 .backup` with an integrity
// check, or `pg_dump -Fc` with `pg_restore --list`.
//
//   bench_year_backup [letters=1000000]
// KAVON_TEST_ENGINE=pg (with KAVON_TEST_PG) measures PostgreSQL.
// Goal: backup and verify within 1.2x of the engine's own tool.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "database/backup/year_backup.h"
#include "bench/exchange_fill.h"
#include "database/connection.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Fills a year database, times the program's own backup and the engine's command-line tools on it
// in turn, and prints the ratio. run times one external program and the lambda ours one
// back_up_year call, both in seconds, so the results can be added and divided. The engine under
// test decides whether the plain or the compressed backup enters the ratio; the other is printed
// on its own.
double run(const QString& program, const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    // -1 lifts Qt's default limit of 30 seconds, which a tool working on a large database may
    // pass.
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::printf("%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return t.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int letters = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const bool sqlite = test::engine_under_test() == engine_kind::sqlite;
    // Kept beside the connection because the external tools open the database themselves, by its
    // file path or by host, port and user.
    const connection_params params = test::fresh_database_params();
    auto conn = connection::open(params);
    create_year_tables(*conn);
    bench::fill_year_letters(*conn, letters);
    std::printf("%s: %d letters\n", sqlite ? "sqlite" : "pg", letters);
    // Holds the backups of both sides under different file names, and is deleted with them when
    // main returns.
    QTemporaryDir dir;
    const companies::log_actor actor{1, QStringLiteral("bench"), 1};

    auto ours = [&](bool compress, const QString& name) {
        QElapsedTimer t;
        t.start();
        const backup_outcome out = back_up_year(*conn, {dir.path(), name, 0, compress}, actor);
        if (!out.ok)
            std::printf("backup failed: %s\n", qPrintable(out.error));
        return t.elapsed() / 1000.0;   // the backup verifies itself before it finishes
    };
    double own = 0, tool = 0;
    if (sqlite) {
        // The uncompressed form is compared here because .backup also writes a plain database
        // file. The tool's time is the sum of two runs, the copy and the check of that copy.
        own = ours(false, QStringLiteral("plain"));
        const QString out = dir.filePath(QStringLiteral("tool.sqlite"));
        tool = run(QStringLiteral("sqlite3"), {params.database, QStringLiteral(".backup ") + out})
               + run(QStringLiteral("sqlite3"), {out, QStringLiteral("PRAGMA integrity_check")});
        const double zipped = ours(true, QStringLiteral("zipped"));
        std::printf("compressed backup and verify: %.2f s\n", zipped);
    } else {
        // pg_dump's custom format is compressed by default, so here the compressed backup enters
        // the ratio.
        own = ours(true, QStringLiteral("zipped"));
        const QString out = dir.filePath(QStringLiteral("tool.dump"));
        QStringList conn_args{QStringLiteral("--host=") + params.host, QStringLiteral("--port=") + QString::number(params.port),
                              QStringLiteral("--username=") + params.user};
        // Only pg_dump gets the connection arguments: pg_restore --list reads the archive's table
        // of contents from the file and needs no server.
        tool = run(QStringLiteral("pg_dump"), QStringList{QStringLiteral("-Fc"), QStringLiteral("-f"), out,
                                                          QStringLiteral("--dbname=") + params.database} + conn_args)
               + run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), out});
        const double plain = ours(false, QStringLiteral("plain"));
        std::printf("uncompressed backup and verify: %.2f s\n", plain);
    }
    // 11 s against 10 s gives 1.1 and meets the goal; 13 s gives 1.3 and misses it. The exit code
    // is 0 either way.
    const double ratio = own / tool;
    std::printf("backup and verify: %.2f s, engine's own tool %.2f s\n", own, tool);
    std::printf("backup and verify against the engine's tool: %.2f x, goal <= 1.2: %s\n", ratio,
                ratio <= 1.2 ? "met" : "missed");
    return 0;
}
