// How long the window stays busy at a time while a year-long list opens:
// the automation's incoming book over 1,000,000 finalised letters of one
// year with 3,000,000 referral lines, opened in its window (offscreen) and
// the whole year computed, as a user does it. A timer on the interface
// thread ticking every millisecond records the greatest gap between its
// ticks, from the moment the book is asked for until the year's first page
// is painted and its row count has reached the row boxes:
//   - the first page shown, from "محاسبه" (ms), goal < 300 ms;
//   - the longest stall of the event loop, goal < 100 ms;
//   - the count arrived in the row boxes, from "محاسبه" (ms; printed).
// Three rounds, each opening the book anew: the first page and the count
// are their middle round, the stall the worst of all.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set):
//   QT_QPA_PLATFORM=offscreen build/bench/bench_list_stall [letters=1000000]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "bench/bench_figures.h"
#include "bench/stall_meter.h"
#include "bench/letter_book_fill.h"
#include "bench/letter_fill.h"
#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "secretariat/books/letter_books.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"

using namespace kavon;
using kavon::bench::stall_meter;

namespace {

int letters = 1000000;

// Notes the first paint of a viewport that has rows to show.
class first_paint : public QObject {
public:
    std::function<bool()> has_rows;
    std::optional<double> at;
    const stall_meter* meter = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !at && has_rows && has_rows())
            at = meter->now_ms();
        return QObject::eventFilter(watched, event);
    }
};

struct round_result {
    double first_page_ms = 0;   // from "محاسبه"
    double count_ms = 0;        // from "محاسبه"
    double stall_ms = 0;
    double opening_ms = 0;     // the book made and shown
    double computing_ms = 0;   // "محاسبه" itself
    QString stall_phase;
};

// Opens the book, computes the whole year once it is on the screen, and
// waits for the first page and the count, the event loop running all the
// while as it does for a user.
round_result one_round()
{
    stall_meter meter;
    first_paint painted;
    painted.meter = &meter;
    std::unique_ptr<QWidget> made;
    kit::book_screen* screen = nullptr;
    double computed_at = 0;
    double opening_ms = 0, computing_ms = 0;   // what the two steps took themselves
    std::optional<double> counted_at;
    bool refused = false;
    QEventLoop loop;
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, &loop, &QEventLoop::quit);

    meter.start();
    meter.set_phase("opening the book");
    QTimer::singleShot(0, [&] {
        QElapsedTimer handler;
        handler.start();
        made.reset(form_registry::instance().create(QStringLiteral("kavon_auto_book_in")));
        screen = qobject_cast<kit::book_screen*>(made.get());
        if (!screen) {
            refused = true;
            loop.quit();
            return;
        }
        screen->resize(1200, 700);
        screen->show();
        screen->tabs()->setCurrentIndex(1);
        opening_ms = double(handler.nsecsElapsed()) / 1e6;
        painted.has_rows = [screen] { return screen->rows() && screen->rows()->rowCount() > 0; };
        screen->grid()->viewport()->installEventFilter(&painted);
        QObject::connect(screen->grid(), &kit::data_grid::position_changed, screen, [&](int, int count) {
            if (count == letters && !counted_at) {
                counted_at = meter.now_ms();
                loop.quit();
            }
        });
        // "محاسبه", pressed a moment after the book is on the screen (a
        // stall of the opening and one of the computing stay apart).
        QTimer::singleShot(200, [&] {
            meter.set_phase("computing the year");
            computed_at = meter.now_ms();
            if (!screen->calculate()) {
                refused = true;
                loop.quit();
                return;
            }
            computing_ms = meter.now_ms() - computed_at;
            meter.set_phase("first page and count");
        });
    });
    give_up.start(300000);
    loop.exec();
    meter.stop();
    if (refused)
        throw std::runtime_error("the book did not open or refused its boxes");
    if (!counted_at || !painted.at)
        throw std::runtime_error("the year's first page or its count did not come");
    if (screen->rows()->total_rows() != letters)
        throw std::runtime_error("the whole year is not listed");
    round_result r;
    r.first_page_ms = *painted.at - computed_at;
    r.count_ms = *counted_at - computed_at;
    r.stall_ms = meter.longest_ms();
    r.stall_phase = meter.longest_phase();
    r.opening_ms = opening_ms;
    r.computing_ms = computing_ms;
    made.reset();
    QApplication::processEvents();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        letters = std::max(3000, atoi(argv[1]));
    return bench::run_benchmark([&] {
        std::shared_ptr<connection> conn =
            bench::filled_database(bench::letter_bench_tables, [](connection& c) { bench::fill_incoming_book(c, letters); },
                                   "kavon_sanad", letters, "finalised letters of one year with three lines each");
        current_login() = test::admin_session(conn, 7, 1);
        secretariat::books::register_letter_books();

        std::vector<round_result> rounds;
        for (int round = 0; round < 3; ++round) {
            rounds.push_back(one_round());
            const round_result& r = rounds.back();
            std::printf("engine %s, round %d: first page %.1f ms, count %.1f ms after \"محاسبه\"; longest stall "
                        "%.1f ms (%s); the book made and shown in %.1f ms, \"محاسبه\" itself %.1f ms\n",
                        qPrintable(test::engine_label()), round + 1, r.first_page_ms, r.count_ms, r.stall_ms,
                        qPrintable(r.stall_phase), r.opening_ms, r.computing_ms);
        }
        std::vector<double> first_pages, counts;
        double stall = 0;
        for (const round_result& r : rounds) {
            first_pages.push_back(r.first_page_ms);
            counts.push_back(r.count_ms);
            stall = std::max(stall, r.stall_ms);
        }
        std::sort(first_pages.begin(), first_pages.end());
        std::sort(counts.begin(), counts.end());
        std::printf("engine %s: the year's count arrived in the row boxes %.1f ms after \"محاسبه\"\n",
                    qPrintable(test::engine_label()), counts[1]);
        bench::engine_figure("year-long list, first page shown", first_pages[1], "ms", "<", 300, first_pages[1] < 300);
        bench::engine_figure("year-long list, longest stall of the window", stall, "ms", "<", 100, stall < 100);
    });
}
