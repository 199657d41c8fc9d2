// The view of a referred incoming letter on a cartable of 1,000,000 items
// (and 1,000,000 referral lines of other letters): the letter has 200
// referral lines (every tenth with a voice and a note), 50 scanned pages
// and 20 files.
// The goals of its figures: the view opens (seen row, fields, first page,
// files, history, re-referral lists) in < 150 ms; a step to the next or the
// previous page in < 50 ms, holding at most two pages; the process with
// the view open holds < 150 MB. The opening misses its goal when the
// history does not show the letter's 200 lines.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_item_views                      (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_item_views
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <set>

#include "bench/bench_figures.h"
#include "bench/cartable_fill.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "tests/secretariat/item_view_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using kavon::bench::figure;
using kavon::bench::median_ms;

namespace {

constexpr int items = 1000000;
constexpr qint64 letter = 9000000;
constexpr qint64 item_serial = items + 1;
constexpr int lines = 200;
constexpr int pages = 50;
constexpr int files = 20;
constexpr int rounds = 7;

void fill(connection& conn)
{
    bench::cartable_shape shape;
    shape.items = items;
    shape.kind = 1;
    bench::fill_referred_cartable(conn, shape);
    // The referral lines of 100,000 other incoming letters.
    bench::fill_generated(conn, QStringLiteral("kavon_arja"),
                          QStringLiteral("daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, company, faras, "
                                         "olaviat, inbox, status, zaman_arja, zaman_pasokh, person_pasokh"),
                          QStringLiteral("(i - 1) / 10 + 1, (i - 1) % 10, 'کاربر ' || (i % 2000), '1403/01/01', '1403/01/02', "
                                         "'ارسال جهت اطلاع', 'انجام شد', 1, 'فرستنده', 'عادي', i, 'ارجاع شده', '', '', 'کاربر'"),
                          items);
}

void add_letter(connection& conn)
{
    transaction tx(conn);
    test::put_letter(conn, 1, letter);
    test::post_with_right(conn, test::viewer, 1);
    for (int radif = 0; radif < lines; ++radif) {
        test::letter_line(conn, QStringLiteral("kavon_arja"), letter, radif,
                          radif == lines - 1 ? test::viewer : QStringLiteral("کاربر %1").arg(radif % 2000),
                          radif == lines - 1 ? item_serial : items + 100 + radif,
                          radif == lines - 1 ? QString() : QStringLiteral("انجام شد"));
        if (radif % 10 == 0) {
            test::line_media_row(conn, QStringLiteral("Data_wav"), 1, letter, 2, radif, QByteArray(200000, 'w'));
            test::line_media_row(conn, QStringLiteral("Data_sign"), 1, letter, 2, radif, QByteArray(50000, 's'));
        }
    }
    test::item_for(conn, item_serial, QStringLiteral("1"), letter, lines - 1);
    for (int n = 1; n <= pages; ++n)
        test::page_row(conn, 21, letter, n, test::page_bytes(QColor(250, 250, 250 - n), QSize(827, 1169)));
    for (int n = 0; n < files; ++n)
        test::file_row(conn, 1, letter, n, QStringLiteral("فايل %1").arg(n), QByteArray(100000, char('a' + n % 26)));
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    register_item_views();
    try {
        auto conn = bench::filled_database(test::item_view_tables(), fill, "Kavon_inbox", items, "cartable items");
        add_letter(*conn);
        conn->sql().refresh_statistics(*conn);
        const item_view_decl& decl = *item_view_decl_of(QStringLiteral("kavon_auto_sanad_nameh_in"));
        const captured_item item = test::captured(item_serial, letter, lines - 1, 0);

        int shown_lines = 0;
        const double open = median_ms(rounds, [&](int) {
            item_view view(decl, *conn, test::viewer_actor(), item);
            view.show();
            app.processEvents();
            auto* history = qobject_cast<referral_lines_grid*>(view.history(0));
            shown_lines = history ? history->grid()->row_total() : 0;
        });

        item_view view(decl, *conn, test::viewer_actor(), item);
        view.show();
        app.processEvents();
        kit::page_set_panel* panel = view.pages();
        int most = 0;
        const auto held = [&] {
            most = std::max(most, panel->held_pages() + (panel->panel()->viewer()->has_image() ? 1 : 0));
        };
        held();
        std::vector<double> steps;
        bool paged = panel->page_count() == pages;
        std::set<int> seen;
        const auto step = [&](bool forward) {
            QElapsedTimer t;
            t.start();
            const int from = panel->current_page();
            forward ? panel->next() : panel->previous();
            app.processEvents();
            steps.push_back(double(t.nsecsElapsed()) / 1e6);
            // Each step moves by one page and shows it.
            paged = paged && panel->current_page() == from + (forward ? 1 : -1) && panel->panel()->viewer()->has_image();
            seen.insert(panel->current_page());
            held();
        };
        while (panel->current_page() < pages)
            step(true);
        while (panel->current_page() > 1)
            step(false);
        // Every page of the fill was shown, and the steps went there and back.
        paged = paged && int(seen.size()) == pages && int(steps.size()) == 2 * (pages - 1);
        std::sort(steps.begin(), steps.end());
        const double median = steps[steps.size() / 2];
        const double memory = bench::resident_mb();

        std::printf("engine %s: %d pages, %d history lines, slowest page step %.2f ms\n",
                    qPrintable(test::engine_label()), panel->page_count(), shown_lines, steps.back());
        if (shown_lines != lines)
            std::printf("the history showed %d lines, not %d\n", shown_lines, lines);
        figure("open a letter view of 200 lines, 50 pages and 20 files", open, "ms", "<", 150,
               shown_lines == lines && open < 150);
        figure("step to the next or previous page in the view", median, "ms", "<", 50, paged && median < 50);
        figure("pages held while paging the view", most, "pages", "<=", 2, paged && most <= 2);
        figure("memory with the view open", memory, "MB", "<", 150, memory > 0 && memory < 150);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
