// Carrying letters between companies as XML files: 100,000 final letters
// of the three kinds with 300,000 referral and copy lines,
//   export them with their lines, goal < 10 s;
//   import them into another company, goal < 20 s;
//   memory flat through each: the most the process held during the export,
//   and during the import, above what it held when that began, goal
//   < 200 MB each (the filling before is left out).
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "secretariat/exchange/letter_exchange.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_figure;

namespace {

constexpr int letters = 100000;

const QStringList tables{"kavon_sanad", "kavon_arja", "kavon_copy", "kavon_arja_int", "kavon_copy_int",
                         "kavon_carbar_control", "file_person", "center", "projeh", "gharar_sanad"};

QString series(const QString& select)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(letters)
        + select;
}

// Letters 1..100,000 spread over the three kinds by number, final, each
// with three lines in its kind's line tables.
void fill(connection& conn)
{
    transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, mozoh, attach, company, no_sanad, final) ")
              + series(QStringLiteral("SELECT i, '1403/01/01', 'ن/' || i, 'موضوع نامه', 'توضيحات نامه', 1, (i %% 3) + 1, 1 FROM n")
                           .replace(QStringLiteral("%%"), QStringLiteral("%"))));
    const struct {
        const char* table;
        int kind;
    } lines[] = {{"kavon_arja", 1}, {"kavon_copy", 2}, {"kavon_arja_int", 3}, {"kavon_copy_int", 3}};
    for (const auto& l : lines)
        for (int radif = 1; radif <= (l.kind == 3 ? 2 : 3); ++radif)
            conn.exec(QStringLiteral("INSERT INTO %1 (daftar_num, radif, mahal, pasokh, company, inbox) ").arg(QLatin1String(l.table))
                      + series(QStringLiteral("SELECT i, %1, 'دبيرخانه', 'پاسخ', 1, i FROM n WHERE (i %% 3) + 1 = %2")
                                   .arg(radif)
                                   .arg(l.kind)
                                   .replace(QStringLiteral("%%"), QStringLiteral("%"))));
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([] {
        std::shared_ptr<connection> conn = bench::filled_database(tables, fill, "kavon_sanad", letters, "letters");
        store::login who;
        who.conn = conn.get();
        who.company = 1;
        who.actor = {1, QStringLiteral("مدير"), 1};
        QTemporaryDir dir;
        secretariat::exchange::export_choice all;
        all.from = all.to = QStringLiteral("    /  /  ");

        // The peak of one phase above the memory held when it began.
        double start_mb = 0;
        const auto begin_phase = [&] {
            bench::reset_peak();
            start_mb = bench::resident_mb();
        };
        const auto phase_growth = [&] { return bench::peak_mb() - start_mb; };

        begin_phase();
        QElapsedTimer t;
        t.start();
        const secretariat::exchange::export_result sent = secretariat::exchange::export_letters(who, all, dir.path());
        const double export_ms = double(t.nsecsElapsed()) / 1e6;
        const double export_mb = phase_growth();
        std::printf("export: %.1f MB at its start, peak %.1f MB\n", start_mb, bench::peak_mb());

        store::login into = who;
        into.company = 2;
        into.actor.company = 2;
        begin_phase();
        t.restart();
        const secretariat::exchange::import_result got = secretariat::exchange::import_letters(into, dir.path());
        const double import_ms = double(t.nsecsElapsed()) / 1e6;
        const double import_mb = phase_growth();
        std::printf("import: %.1f MB at its start, peak %.1f MB\n", start_mb, bench::peak_mb());

        const bool sound = sent.done && sent.letters == letters && got.done
            && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = 2")).toInt() == letters
            && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE company = 2")).toInt()
                == conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE company = 1")).toInt();
        if (!sound)
            std::printf("unexpected: %s %s\n", qPrintable(sent.message), qPrintable(got.message));
        engine_figure("export 100,000 letters with their lines", export_ms, "ms", "<", 10000, sound && export_ms < 10000);
        engine_figure("import 100,000 letters with their lines", import_ms, "ms", "<", 20000, sound && import_ms < 20000);
        engine_figure("memory growth through the export", export_mb, "MB", "<", 200, export_mb < 200);
        engine_figure("memory growth through the import", import_mb, "MB", "<", 200, import_mb < 200);
    });
}
