// Finalising and un-finalising a year of contracts: N contracts (default
// 100,000; the full size is 1,000,000) spread over the days of 1403, all
// open; the whole year finalised (a history row per contract, the log row)
// and then un-finalised, each one run in one transaction. On PostgreSQL
// the share of the contracts' row updates made in place (no index
// touched) is printed for each run.
//
//   build/bench/bench_contract_finalise [contracts]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_contract_finalise [contracts]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/bench_figures.h"
#include "contracts/contract_admin.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The rows go in under one transaction, and the table statistics are refreshed only after the
// commit, so the measured runs start from figures that match the filled table. With n of 0 the
// loop body never runs, so its division by n is not reached.
void fill(connection& conn, qint64 n)
{
    transaction tx(conn);
    bulk_inserter head(conn, QStringLiteral("gharar_sanad"),
                       {QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"),
                        QStringLiteral("person"), QStringLiteral("money"), QStringLiteral("no"),
                        QStringLiteral("situation"), QStringLiteral("final"), QStringLiteral("company")});
    // Multiplying before dividing keeps the day between 0 and 347 for every n from 1 up. With
    // 100,000 contracts, i = 1 gives day 0, written 1403/01/01, and i = 100,000 gives 99,999 * 348
    // / 100,000 = 347, so month 347 / 29 + 1 = 12 and day 347 % 29 + 1 = 29. Each date therefore
    // lies inside the period that main runs over, which is why main can expect all n contracts to
    // change.
    for (qint64 i = 1; i <= n; ++i) {
        // Days in order of the serials, over twelve months of 29 days.
        const qint64 day = (i - 1) * 348 / n;
        head.add({i, QStringLiteral("G%1").arg(i),
                  QStringLiteral("1403/%1/%2").arg(day / 29 + 1, 2, 10, QLatin1Char('0')).arg(day % 29 + 1, 2, 10, QLatin1Char('0')),
                  QString::number(i % 997), i * 10, QStringLiteral("فروش"), QStringLiteral("در حال اجرا"),
                  QStringLiteral("0"), 1});
    }
    // Finished before the commit, so that whatever the inserter writes last belongs to the same
    // transaction.
    head.finish();
    tx.commit();
    conn.sql().refresh_statistics(conn);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    auto conn = test::fresh_database();
    test::create_tables(*conn, test::contract_own_tables);
    fill(*conn, n);
    const store::login who = test::store_login(*conn);
    const QString from = QStringLiteral("1403/01/01"), to = QStringLiteral("1403/12/29");
    bool sound = true;
    qint64 finalised = 0, reopened = 0;
    QElapsedTimer t;
    t.start();
    const auto proposal = kit::period_finalise(contracts::contract_finalise_member(), who).proposal();
    const double propose_ms = double(t.nsecsElapsed()) / 1e6;
    // Every contract is still open here, so the proposed period has to start at the fill's first
    // date.
    sound = proposal.from == QLatin1String("1403/01/01");
    const QString contracts_table = QStringLiteral("gharar_sanad");
    // Works on the growth of the counters since before was read: from (1000, 990) to (101000,
    // 99990) is 99,000 of 100,000 updates, or 99 percent. No counted update gives 0 instead of a
    // division by zero, and so misses the 99 percent goal.
    const auto in_place_share = [&](const std::pair<double, double>& before) {
        const std::pair<double, double> after = bench::row_update_counts(*conn, contracts_table);
        const double updated = after.first - before.first;
        return updated > 0 ? 100.0 * (after.second - before.second) / updated : 0.0;
    };
    auto counts = bench::row_update_counts(*conn, contracts_table);
    t.restart();
    store::save_outcome out = kit::period_finalise(contracts::contract_finalise_member(), who).run(from, to);
    // The clock is read before in_place_share, whose own query would otherwise be timed with the
    // run.
    const double finalise_ms = double(t.nsecsElapsed()) / 1e6;
    const double finalise_in_place = in_place_share(counts);
    // Read afresh, so that the second share leaves out the row updates of the finalising run.
    counts = bench::row_update_counts(*conn, contracts_table);
    sound = sound && out.ok();
    // Has to be counted between the two runs, since un-finalising sets these same rows back to
    // '0'.
    finalised = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad WHERE final = '1'")).toLongLong();
    t.restart();
    out = kit::period_finalise(contracts::contract_finalise_member(), who, kit::period_action::unfinalise).run(from, to);
    const double unfinalise_ms = double(t.nsecsElapsed()) / 1e6;
    const double unfinalise_in_place = in_place_share(counts);
    sound = sound && out.ok();
    reopened = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad WHERE final = '0'")).toLongLong();
    const qint64 history = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad_save")).toLongLong();
    // Both runs write a history row per contract, so 100,000 contracts must leave 200,000 rows.
    sound = sound && finalised == n && reopened == n && history == 2 * n;
    std::printf("engine %s: %lld contracts over the days of 1403\n", qPrintable(test::engine_label()), qlonglong(n));
    if (!sound)
        std::printf("the run gave a wrong answer: %lld finalised, %lld reopened, %lld history rows\n",
                    qlonglong(finalised), qlonglong(reopened), qlonglong(history));
    // A wrong answer misses every figure; the figure lines come last.
    bench::engine_under_goal("finalise dialog's proposal", propose_ms, "ms", 300, sound);
    // Shown in seconds but judged in milliseconds: 10000 ms is the same limit as the 10 s printed.
    bench::engine_figure("finalising the year", finalise_ms / 1000, "s", "<", 10, sound && finalise_ms < 10000);
    bench::engine_figure("un-finalising the year", unfinalise_ms / 1000, "s", "<", 10, sound && unfinalise_ms < 10000);
    if (conn->engine() == engine_kind::postgres) {
        bench::engine_figure("finalising: row updates made in place", finalise_in_place, "%", ">=", 99,
                             sound && finalise_in_place >= 99);
        bench::engine_figure("un-finalising: row updates made in place", unfinalise_in_place, "%", ">=", 99,
                             sound && unfinalise_in_place >= 99);
    }
    // Only a wrong answer changes the exit code; a run that is merely too slow still returns 0.
    return sound ? 0 : 1;
}
