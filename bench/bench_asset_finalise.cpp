// Finalising asset cards over a label range: N cards (default 1,000,000)
// labelled "1" .. "N", all open; the range "1" .. "199999" in byte order
// holds the 100,000-odd cards whose label begins with "1" (their history
// rows by label number, the log row), finalised and then un-finalised,
// each in one transaction; the dialog's proposal beside them.
//
//   build/bench/bench_asset_finalise [cards]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_asset_finalise [cards]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "assets/asset_finalise.h"
#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    auto conn = test::fresh_database();
    test::create_tables(*conn, {QStringLiteral("amval_sanad"), QStringLiteral("amval_sanad_save"),
                                QStringLiteral("amval_asset"), QStringLiteral("amval_asset_line_sums"),
                                QStringLiteral("amval_carbar_control")});
    {
        transaction tx(*conn);
        bulk_inserter cards(*conn, QStringLiteral("amval_sanad"),
                            {QStringLiteral("label"), QStringLiteral("label_name"), QStringLiteral("tamam"),
                             QStringLiteral("final"), QStringLiteral("company")});
        for (qint64 i = 1; i <= n; ++i)
            cards.add({QString::number(i), QStringLiteral("اموال"), i * 10, QStringLiteral("0"), 1});
        cards.finish();
        tx.commit();
        conn->sql().refresh_statistics(*conn);
    }
    // The labels of the fill in the range, in byte order.
    qint64 in_range = 0;
    for (qint64 i = 1; i <= n; ++i) {
        const QByteArray label = QByteArray::number(i);
        in_range += label >= QByteArray("1") && label <= QByteArray("199999");
    }
    // The table holds the range the fill made.
    const qint64 stored_in_range =
        conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE label >= '1' AND label <= '199999'")).toLongLong();
    const store::login who = test::store_login(*conn);
    QElapsedTimer t;
    t.start();
    const kit::finalise_range proposal = kit::period_finalise(assets::asset_finalise_member(), who).proposal();
    const double propose_ms = double(t.nsecsElapsed()) / 1e6;
    bool sound = proposal.from == QLatin1String("1");
    t.restart();
    store::save_outcome out =
        kit::period_finalise(assets::asset_finalise_member(), who).run(QStringLiteral("1"), QStringLiteral("199999"));
    const double finalise_ms = double(t.nsecsElapsed()) / 1e6;
    sound = sound && out.ok();
    const qint64 finalised = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE final = '1'")).toLongLong();
    t.restart();
    out = kit::period_finalise(assets::asset_unfinalise_member(), who, kit::period_action::unfinalise)
              .run(QStringLiteral("1"), QStringLiteral("199999"));
    const double unfinalise_ms = double(t.nsecsElapsed()) / 1e6;
    const bool unfinalised = out.ok();
    // Every card open again, the flag as the fill left it.
    const qint64 still_final = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE final <> '0'")).toLongLong();
    const qint64 history = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad_save")).toLongLong();
    sound = sound && stored_in_range == in_range && finalised == in_range && history == 2 * in_range;
    std::printf("engine %s: %lld cards, %lld in the range\n", qPrintable(test::engine_label()), qlonglong(n),
                qlonglong(in_range));
    if (!sound)
        std::printf("the run gave a wrong answer: %lld finalised, %lld history rows\n", qlonglong(finalised),
                    qlonglong(history));
    if (!unfinalised || still_final != 0)
        std::printf("un-finalising gave a wrong answer: %lld cards still final\n", qlonglong(still_final));
    bench::engine_under_goal("finalise dialog's proposal", propose_ms, "ms", 300, sound);
    bench::engine_figure("finalising the range", finalise_ms / 1000, "s", "<", 5, sound && finalise_ms < 5000);
    const bool unfinalise_sound = sound && unfinalised && still_final == 0;
    bench::engine_figure("un-finalising the range", unfinalise_ms / 1000, "s", "<", 5, unfinalise_sound && unfinalise_ms < 5000);
    return unfinalise_sound ? 0 : 1;
}
