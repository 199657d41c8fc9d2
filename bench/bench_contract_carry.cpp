// The carry-over of contracts into the next fiscal year and its wipe: N
// contracts of one situation (default 10,000) with 3 goods lines and 2
// scanned pages each carried into an empty next year, the memory held by
// the run before and after; then the next year emptied again; then a next
// year of M contracts (default 1,000,000) with their lines and pages
// emptied.
//
//   build/bench/bench_contract_carry [contracts] [M]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_contract_carry [contracts] [M]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/bench_figures.h"
#include "contracts/contract_carry.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect_extra_bulk.h"
#include "database/layout_stamp.h"
#include "database/schema_builder.h"
#include "database/year_store.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

// Times three calls on two databases it makes itself: the carry, the wipe of what the carry wrote,
// and the wipe of a far larger year generated in SQL. The stages depend on their order, as the
// first wipe empties the next year that the generated rows then fill. Wherever the run opens the
// next year itself, it does so in a block of its own, so that handle is gone before the timed call
// starts. One flag, sound, gathers the checks of every stage and takes part in every figure.
int run(int argc, char** argv);

int main(int argc, char** argv)
{
    // Stands before run is called and outlives it, so the connections run holds as locals are gone
    // before the application object is.
    QCoreApplication app(argc, argv);
    try {
        return run(argc, argv);
    } catch (const db_error& e) {
        std::printf("the benchmark failed: %s: %s\n", qPrintable(e.source()), qPrintable(e.description()));
        return 1;
    }
}

int run(int argc, char** argv)
{
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int full = argc > 2 ? QByteArray(argv[2]).toInt() : 1000000;
    const server_entry server = server_entry::parse(test::test_server_text());
    const QString year = test::private_year(server, true), next_year = test::private_year(server, true);
    auto here = year_store::open(server, year);
    test::create_tables(*here, test::contract_own_tables + test::contract_film_tables
                                   + QStringList{QStringLiteral("pictures"), QStringLiteral("data_public")});
    // One buffer serves every picture row. At 10,000 contracts the table holds 20,000 pages, 400
    // MB in all, so a carry that kept the pages it had copied would go far past the 20 MB growth
    // goal.
    const QByteArray page(20000, 'x');
    {
        // One transaction covers all three fills; without it each picture insert below would
        // commit on its own.
        transaction tx(*here);
        bulk_inserter head(*here, QStringLiteral("gharar_sanad"),
                           {QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("final"),
                            QStringLiteral("situation"), QStringLiteral("company")});
        for (int i = 1; i <= n; ++i)
            head.add({i, QStringLiteral("G%1").arg(i), QStringLiteral("1402/05/01"), QStringLiteral("0"),
                      QStringLiteral("در حال اجرا"), 1});
        head.finish();
        // One bulk insert at a time (PostgreSQL copies one table at once).
        bulk_inserter lines(*here, QStringLiteral("gharar_sanad_part"),
                            {QStringLiteral("serial"), QStringLiteral("part"), QStringLiteral("quantity"), QStringLiteral("fee"),
                             QStringLiteral("amount"), QStringLiteral("company")});
        for (int i = 1; i <= n; ++i)
            for (int k = 0; k < 3; ++k)
                lines.add({i, QStringLiteral("P%1").arg(k), 1, 5, 5, 1});
        lines.finish();
        // The page code goes into no_sanad and the contract's serial into sanad; the count after
        // the last wipe looks for the same two codes.
        statement pictures = here->prepare(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) VALUES (1, ?, ?, 1, ?)"));
        for (int i = 1; i <= n; ++i)
            for (int code : {28, 29})
                pictures.exec({code, i, page});
        tx.commit();
    }
    {
        auto next = year_store::open(server, next_year);
        upgrade_at_login(*next);
        write_layout_stamp(*next);
    }
    // Read after the fill, so what the fill left in the process belongs to the starting level.
    // This value is only printed; the growth figure runs from half way to the end.
    const double before_mb = bench::status_mb("VmRSS");
    double middle_mb = 0;
    QElapsedTimer t;
    t.start();
    int seen = 0;
    const contracts::carry_result r = contracts::carry_contracts(test::store_login(*here), QStringLiteral("در حال اجرا"), next_year,
                                                                 [&](const QString&) {
                                                                     // Samples on call number n / 2, the 5,000th of
                                                                     // 10,000. The count starts at 1, so n must be at
                                                                     // least 2 for a sample to be taken.
                                                                     if (++seen == n / 2)
                                                                         middle_mb = bench::status_mb("VmRSS");
                                                                 });
    const double carry_s = double(t.nsecsElapsed()) / 1e9;
    const double after_mb = bench::status_mb("VmRSS");
    // Restarted only after the memory reading, which therefore falls in neither time.
    t.restart();
    const contracts::wipe_result wiped = contracts::wipe_next_year(test::store_login(*here), next_year);
    const double wipe_s = double(t.nsecsElapsed()) / 1e9;
    // A carry that skips even one contract counts as wrong, since a run that did less work would
    // look faster.
    bool sound = r.outcome == contracts::carry_outcome::carried && r.carried == n && r.skipped.isEmpty() && wiped.done;
    // The wipe of a next year of `full` contracts, each with 3 lines and 2
    // small pages, beside another company's 1,000 contracts, which stay.
    double full_wipe_s = 0;
    {
        auto next = year_store::open(server, next_year);
        const auto filled = [&](const QString& table, const QString& columns, const QString& values, int rows) {
            bench::fill_generated(*next, table, columns, values, rows);
        };
        // Serials up to full belong to company 1 and the last 1,000 to company 2: by default
        // 1,000,000 is still company 1 and 1,000,001 is company 2.
        filled(QStringLiteral("gharar_sanad"), QStringLiteral("serial, number, date, final, situation, company"),
               QStringLiteral("i, 'G' || i, '1403/05/01', '0', 'در حال اجرا', CASE WHEN i > %1 THEN 2 ELSE 1 END").arg(full),
               full + 1000);
        // Whole-number division puts three lines on each contract: i of 1, 2 and 3 give serial 1,
        // and 4 gives serial 2.
        filled(QStringLiteral("gharar_sanad_part"), QStringLiteral("serial, part, quantity, fee, amount, company"),
               QStringLiteral("(i - 1) / 3 + 1, 'P', 1, 5, 5, 1"), 3 * full);
        // Rows pair up by contract: i = 1 gives code 28 and i = 2 code 29, both for serial 1, and
        // i = 3 starts serial 2 with 28. The picture column is left out.
        filled(QStringLiteral("pictures"), QStringLiteral("company, no_sanad, sanad, radif"),
               QStringLiteral("1, 28 + (i - 1) % 2, (i - 1) / 2 + 1, 1"), 2 * full);
        // Brings the planner's statistics up to date with the bulk fill before the timed wipe.
        next->sql().refresh_statistics(*next);
    }
    t.restart();
    const contracts::wipe_result full_wiped = contracts::wipe_next_year(test::store_login(*here), next_year);
    full_wipe_s = double(t.nsecsElapsed()) / 1e9;
    {
        auto next = year_store::open(server, next_year);
        const auto count = [&](const char* sql) { return next->scalar(QString::fromLatin1(sql)).toLongLong(); };
        // The lines are counted without a company because all of them were written for company 1,
        // so none may remain. The 1,000 contracts of company 2 must still be there, which catches
        // a wipe that ignores the company.
        sound = sound && full_wiped.done
                && count("SELECT COUNT(*) FROM gharar_sanad WHERE company = 1") == 0
                && count("SELECT COUNT(*) FROM gharar_sanad WHERE company = 2") == 1000
                && count("SELECT COUNT(*) FROM gharar_sanad_part") == 0
                && count("SELECT COUNT(*) FROM pictures WHERE company = 1 AND no_sanad IN (28, 29)") == 0;
    }
    year_store::drop(server, year);
    year_store::drop(server, next_year);
    std::printf("engine %s: %d contracts with 3 lines and 2 pages of 20 KB each\n", qPrintable(test::engine_label()), n);
    std::printf("memory: %.1f MB before, %.1f MB half way, %.1f MB after\n", before_mb, middle_mb, after_mb);
    if (!sound)
        std::printf("the run gave a wrong answer: %d carried, %s\n", r.carried, qPrintable(r.failure));
    // A wrong answer misses every figure; the figure lines come last.
    bench::engine_under_goal("carrying the contracts into the next year", carry_s, "s", 60, sound);
    // The growth is a difference and can be negative when memory went back after the half-way
    // reading; that meets the goal.
    bench::engine_figure("memory grown from half way to the end", after_mb - middle_mb, "MB", "<", 20,
                         sound && after_mb - middle_mb < 20);
    bench::engine_under_goal("wiping the next year", wipe_s, "s", 10, sound);
    bench::engine_figure(qPrintable(QStringLiteral("wiping a next year of %L1 contracts").arg(full)), full_wipe_s, "s", "<",
                         10, sound && full_wipe_s < 10);
    // The exit code reports wrong answers only; a missed time or memory goal still returns 0.
    return sound ? 0 : 1;
}
