// Eight stations, each on its own connection, write against 500 incoming
// letters at once, 1,000 mixed actions each: new letters, edits of a shown
// letter, moves, deletes, referrals, answers and withdrawals. Figures: the
// done writes standing on another letter than the one shown, the lines
// and items left hanging, the engine errors a station met (goal 0 each),
// and the share of the actions done rather than refused as changed
// meanwhile, busy or gone, of those that found something to act on (goal
// >= 75 %: refusals are sound answers to a race, but a run that refuses
// much of its work proves little); every action is counted once, done,
// refused or with nothing to act on. Then the run's time.
//
//   build/bench/bench_document_race [rounds]            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_document_race
#include <QCoreApplication>
#include <cstdio>

#include "bench/bench_figures.h"
#include "tests/secretariat/document_race.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    try {
        auto conn = test::fresh_database();
        test::create_tables(*conn, test::letter_tables + test::letter_screen_tables);
        test::prepare_race(*conn, 8, 500);
        test::grant_letter_rights();
        const test::race_result r = test::run_race(conn->params(), 8, rounds);
        const QByteArray engine = test::engine_label().toUtf8();
        std::printf("eight stations x %d actions (%s): %d saved, %d edited, %d moved, %d deleted, %d referred, "
                    "%d answered, %d withdrawn, %d refused\n",
                    rounds, engine.constData(), r.saved, r.edited, r.moved, r.deleted, r.referred, r.answered,
                    r.withdrawn, r.refused);
        if (!r.first_error.isEmpty())
            std::printf("first engine error: %s\n", qPrintable(r.first_error));
        bench::figure("rows on the wrong letter", r.wrong_letter, "rows", "=", 0, r.wrong_letter == 0);
        bench::figure("rows left behind", r.left_behind, "rows", "=", 0, r.left_behind == 0);
        bench::figure("engine errors shown", r.engine_errors, "errors", "=", 0, r.engine_errors == 0);
        const int actions = 8 * rounds;
        const bool counted = r.done() + r.refused + r.skipped + r.engine_errors == actions;
        std::printf("%d actions: %d done, %d refused, %d with nothing to act on, %d engine errors%s\n", actions,
                    r.done(), r.refused, r.skipped, r.engine_errors, counted ? "" : ": not every action counted once");
        // Of the actions that had something to act on.
        const double done_share = r.done() + r.refused > 0 ? 100.0 * r.done() / (r.done() + r.refused) : 0;
        bench::engine_figure("share of the actions done", done_share, "%", ">=", 75, counted && done_share >= 75);
        const double per_second = r.seconds > 0 ? r.done() / r.seconds : 0;
        std::printf("run time (%s): %.1f s, %.0f done writes per second\n", engine.constData(), r.seconds, per_second);
        return r.wrong_letter == 0 && r.left_behind == 0 && r.engine_errors == 0 && counted && done_share >= 75 ? 0 : 1;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
