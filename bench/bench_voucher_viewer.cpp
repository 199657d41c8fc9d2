// The accounting-voucher viewer over 1,000,000 voucher lines of 100,000
// vouchers and a cartable of 1,000,000 items with 1,000,000 referral rows:
// a voucher of 1,000 lines, with 20 scanned pages, opened from its item.
// The goals of its figures: the viewer opens (settings row, voucher, seen
// row, histories) in < 300 ms; the process with it open holds < 150 MB;
// an answer is stored in < 50 ms; a step to the next or previous page in
// < 50 ms.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_voucher_viewer                      (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_voucher_viewer
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <set>

#include "bench/bench_figures.h"
#include "kit/attach/page_set_panel.h"
#include "tests/support/fixture_rows.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/ledger/voucher_viewer.h"

using namespace kavon;
using namespace kavon::viewers;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

// Fills a database with small vouchers and a cartable, adds one large voucher outside the
// generated range, and times the viewer on that one. The sizes, the large voucher's number and the
// round count are shared by the fill, the measurements and their checks. The order in main
// matters: fill, add, refresh statistics, open, read memory, answer, step through the pages, then
// print. The opening and the page steps meet their goals only if the right content was shown as
// well as in time.
constexpr int vouchers = 100000;
constexpr int lines = 1000000;
constexpr int items = 1000000;
// Generated vouchers and referrals stop at 100000, so 100001 belongs to the large voucher alone
// and its rows mix with no generated ones.
constexpr qint64 big = vouchers + 1;   // serial and tracking number of the 1,000-line voucher
constexpr int big_lines = 1000;
constexpr int pages = 20;
constexpr int rounds = 7;

void fill(connection& conn)
{
    bench::fill_generated(conn, QStringLiteral("hasab_sanad"),
                          QStringLiteral("serial, date, company, paygir, final, station"),
                          QStringLiteral("i, '1403/02/01', 1, i, '0', 'عمومي'"), vouchers);
    bench::fill_generated(conn, QStringLiteral("hasab_sanad_radif"),
                          QStringLiteral("serial, radif, company, number, number1, number2, number3, number4, number5, "
                                         "explain, debit, credit"),
                          QStringLiteral("(i - 1) / 10 + 1, (i - 1) % 10 + 1, 1, '1101001', '1', '11', '110', '1001', '', "
                                         "'شرح سطر', i % 7 * 1000, (i + 3) % 7 * 1000"),
                          lines);
    // Item i points at voucher i % 100000 + 1, so i = 100000 wraps round to voucher 1, while no
    // cycles from 13 to 27.
    bench::fill_generated(conn, QStringLiteral("Kavon_inbox"),
                          QStringLiteral("serial, sanad, radif, date, girandeh, faras, company, no, mozoh, olaviat, zaman_arja"),
                          QStringLiteral("i, i % 100000 + 1, 1, '1403/02/01', 'کاربر ' || (i % 2000), 'فرستنده', 1, "
                                         "'' || (13 + i % 15), 'بررسي', 'عادي', '1403/02/01  09:00:00 '"),
                          items);
    // Repeats the cartable's expressions for voucher, no and post and puts i in the inbox column,
    // so referral row i matches item i. Changing an expression in one fill alone would break the
    // pairing.
    bench::fill_generated(conn, QStringLiteral("kavon_auto_arja"),
                          QStringLiteral("daftar_num, company, no, radif, mahal, faras, inbox, status, zaman_arja"),
                          QStringLiteral("i % 100000 + 1, 1, 13 + i % 15, 1, 'کاربر ' || (i % 2000), 'فرستنده', i, "
                                         "'ارجاع شده', '1403/02/01  09:00:00 '"),
                          items);
}

// BMP keeps the pixels uncompressed, so even a one-coloured page gives the viewer megabytes to
// load. The blue value runs from 249 on page 1 to 230 on page 20, which makes the pages' bytes
// differ.
QByteArray page(int n)
{
    QImage image(827, 1169, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250 - n));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void add_voucher(connection& conn)
{
    transaction tx(conn);
    test::ledger_rows::voucher(conn, 1, big, big);
    // Odd lines carry a debit of 1000 and even ones a credit of 1000, so the 1,000 lines balance
    // at 500,000 a side.
    for (int r = 1; r <= big_lines; ++r)
        test::ledger_rows::line(conn, 1, big, r, {{QStringLiteral("debit"), r % 2 ? 1000 : 0},
                                                  {QStringLiteral("credit"), r % 2 ? 0 : 1000}});
    // Adds items 1000001 to 1000008, one more than the rounds, numbered after the generated
    // cartable so that no serial repeats. The measurements pick items + 1 + round and need that
    // item to exist.
    for (int n = 0; n < rounds + 1; ++n)
        test::referral_rows::refer(conn, 1, 13, big, items + 1 + n, test::sender, test::recipient);
    for (int n = 1; n <= pages; ++n)
        test::put_row(conn, QStringLiteral("pictures"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("sanad"), big}, {QStringLiteral("no_sanad"), 1},
                       {QStringLiteral("radif"), n}, {QStringLiteral("picture"), page(n)}});
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        auto conn = bench::filled_database(test::viewer_tables, fill, "hasab_sanad_radif", lines, "voucher lines");
        add_voucher(*conn);
        // Has to follow add_voucher, so that the engine plans the viewer's queries with the large
        // voucher's rows counted.
        conn->sql().refresh_statistics(*conn);
        const viewer_descriptor decl = ledger::voucher_viewer();

        int shown = 0;
        const double open = median_ms(rounds, [&](int round) {
            // The window is local to the round, so each round builds, paints and destroys its own.
            // shown keeps the last round's row count for the check against 1,000 lines.
            viewer_window w(decl, *conn, test::viewer_actor(), true, test::captured(1, items + 1 + round, big), big);
            w.show();
            app.processEvents();
            shown = ledger::panel_of(w)->grid()->rowCount();
        });
        // This window stays open to the end: memory is read while it is shown, and the page steps
        // run in it.
        viewer_window w(decl, *conn, test::viewer_actor(), true, test::captured(0, items + 1, big), big);
        w.show();
        app.processEvents();
        const double memory = bench::resident_mb();

        const double answer = median_ms(rounds, [&](int round) {
            // Uses the rules without a window, so the figure covers opening the item and storing
            // the answer but no painting.
            viewer_rules rules(decl, *conn, test::viewer_actor(), true);
            rules.open(test::captured(0, items + 1 + round, big), big);
            // Leaves the benchmark body before the figures are printed, so the time of an
            // unwritten answer is not reported.
            if (!rules.answer(true, false, QStringLiteral("سند تاييد شد")).written)
                throw std::runtime_error("an answer was not stored");
        });

        w.tabs()->setCurrentWidget(w.pages());
        app.processEvents();
        kit::page_set_panel* panel = w.pages();
        std::vector<double> steps;
        bool paged = panel->page_count() == pages;
        std::set<int> seen;
        const auto step = [&](bool forward) {
            QElapsedTimer t;
            t.start();
            const int from = panel->current_page();
            forward ? panel->next() : panel->previous();
            app.processEvents();
            // Read before the checks that follow, so they add nothing to the step; the repaint run
            // by processEvents is included.
            steps.push_back(double(t.nsecsElapsed()) / 1e6);
            // Each step moves by one page and shows it.
            paged = paged && panel->current_page() == from + (forward ? 1 : -1) && panel->panel()->viewer()->has_image();
            seen.insert(panel->current_page());
        };
        // From page 1 this takes 19 steps forward and 19 back, 38 in all. A step records the page
        // it arrives at, so page 1 enters seen only on the way back.
        while (panel->current_page() < pages)
            step(true);
        while (panel->current_page() > 1)
            step(false);
        // Every page of the fill was shown, and the steps went there and back.
        paged = paged && int(seen.size()) == pages && int(steps.size()) == 2 * (pages - 1);
        std::sort(steps.begin(), steps.end());
        // With 38 sorted times this is index 19, the upper of the two middle ones.
        const double median = steps[steps.size() / 2];

        std::printf("engine %s: %d lines shown, %zu page steps, slowest %.2f ms\n", qPrintable(test::engine_label()),
                    shown, steps.size(), steps.back());
        engine_figure("open a 1,000-line voucher from its cartable item", open, "ms", "<", 300, open < 300 && shown == big_lines);
        // A reading of zero counts as a missed goal, not as a small process.
        engine_figure("memory with the voucher viewer open", memory, "MB", "<", 150, memory > 0 && memory < 150);
        engine_figure("answer a voucher item", answer, "ms", "<", 50, answer < 50);
        // A wrong page count, a skipped page or a missing image misses this goal however fast the
        // steps were.
        engine_figure("step to the next or previous page of the voucher", median, "ms", "<", 50, paged && median < 50);
    });
}
