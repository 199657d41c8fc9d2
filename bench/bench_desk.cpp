// The secretary desk over 1,000,000 day-book rows, 1,000,000 calls and
// 100,000 persons with 300,000 phones. The goals of its figures: a day
// loads in < 50 ms and saves 30 rows in < 100 ms; the day-book search, the
// caller-ID log newest first with its callers' names and the telephone
// book each show their first page in < 300 ms; a letter of the telephone
// book, or another person of it, in < 100 ms; a number added to a person
// in < 50 ms; the process under 150 MB with each list scrolled down 10,000
// rows; five days of the search, over 10,000 rows, printed to PDF in
// < 10 s; a page at the end of the whole year's search (800,000 rows)
// read in < 50 ms, as the first is; the year's search printed, its first page drawn in < 60 s and its
// last 1 s after, the process under 150 MB meanwhile.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_desk                      (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_desk
#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/bench_figures.h"
#include "bench/printed_pages.h"
#include "database/store/declared_query.h"
#include "database/store/query_model.h"
#include "desk/caller_log.h"
#include "desk/day_book.h"
#include "desk/day_book_search.h"
#include "desk/telephone_book_screen.h"
#include "kit/book/book_screen.h"
#include "kit/book/listed_source.h"
#include "kit/grid/data_grid.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/reports/page_items.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rows.h"
#include "tests/support/admin_session.h"
#include "tests/support/book_steps.h"
#include "tests/support/store_login.h"

using namespace kavon;
using kavon::bench::engine_under_goal;
using kavon::bench::median_ms;

namespace {

constexpr int entries = 1000000;
constexpr int calls = 1000000;
constexpr int persons = 100000;
constexpr int rounds = 7;

// Days 1 to 28 of the twelve months of 1404, 336 days, the rows of a day
// written one after the other as a secretary types them in: about 3,000
// rows a day, 600 of each kind.
const QString day_of_i = QStringLiteral("'1404/' || CASE WHEN (i - 1) / 2977 / 28 < 9 THEN '0' ELSE '' END || ((i - 1) / 2977 / 28 + 1) "
                                        "|| '/' || CASE WHEN (i - 1) / 2977 % 28 < 9 THEN '0' ELSE '' END || ((i - 1) / 2977 % 28 + 1)");

void fill(connection& conn)
{
    bench::fill_generated(conn, QStringLiteral("file_person"),
                          QStringLiteral("serial, name, family, laghab, company, char_name, no_person, active, mobile"),
                          QStringLiteral("'' || i, 'نام', 'خانواده ' || i, '', 1, CASE WHEN i % 3 = 0 THEN 'ك' ELSE 'ا' END, "
                                         "1, 1, '0912' || i"),
                          persons);
    bench::fill_generated(conn, QStringLiteral("file_person_tel"), QStringLiteral("serial, mahal, tel, company, radif"),
                          QStringLiteral("'' || (i % 100000 + 1), '', '021' || i, 1, i / 100000 + 1"), 3 * persons);
    bench::fill_generated(conn, QStringLiteral("monshi_rozaneh"),
                          QStringLiteral("date, time, company, attach, person, person_name, no_sanad, result"),
                          QStringLiteral("%1, '' || (i % 24) || ':00', 1, 'شرح ' || i, '' || (i % 100000 + 1), "
                                         "'خانواده ' || (i % 100000 + 1), i % 5 + 1, 'موضوع'")
                              .arg(day_of_i),
                          entries);
    bench::fill_generated(conn, QStringLiteral("telephone"),
                          QStringLiteral("khat, date, time, tel, situation, delay, attach, company"),
                          QStringLiteral("'L' || (i % 4), %1, '' || (10 + i % 13) || ':' || (10 + i % 50), '021' || (i % 400000), "
                                         "CASE WHEN i % 2 = 0 THEN 'IN' ELSE 'OUT' END, i % 600, '', 1")
                              .arg(day_of_i),
                          calls);
}

// Pages of a list read as scrolling down reads them, `rows` rows at most.
void scroll_down(store::query_model& model, int rows)
{
    while (model.canFetchMore({}) && model.rowCount() < rows)
        model.fetchMore({});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        std::shared_ptr<connection> conn = bench::filled_database(
            {QStringLiteral("monshi_rozaneh"), QStringLiteral("telephone"), QStringLiteral("file_person"),
             QStringLiteral("file_person_tel"), QStringLiteral("carbar_control"), QStringLiteral("tables_status"),
             QStringLiteral("file_setup"), QStringLiteral("list_group"), QStringLiteral("projeh"),
             QStringLiteral("file_person_member"), QStringLiteral("projeh_setup")},
            fill, "monshi_rozaneh", entries, "day-book rows and as many calls");
        current_login() = test::admin_session(conn, 1, 1);
        const desk::day_book_kind& kind = desk::day_book_kinds().front();
        desk::day_book_store store(test::store_login(*conn), kind);

        // A day of kind 1: about 600 rows, all of them, in the order of
        // their times as text.
        const auto stored_of = [&](const QString& day, const char* what) {
            return conn->scalar(QStringLiteral("SELECT %1 FROM monshi_rozaneh WHERE company = 1 AND no_sanad = 1 AND date = ?")
                                    .arg(QLatin1String(what)),
                                {day});
        };
        const QString loaded_day = QStringLiteral("1404/05/13");
        const qsizetype day_rows = stored_of(loaded_day, "COUNT(*)").toLongLong();
        const QString first_time = stored_of(loaded_day, "MIN(time)").toString();
        const QString last_time = stored_of(loaded_day, "MAX(time)").toString();
        bool loaded = day_rows > 300;
        const double load = median_ms(rounds, [&](int) {
            const desk::day_entries day = store.load(loaded_day);
            loaded = loaded && qsizetype(day.lines.size()) == day_rows && day.lines.front().time == first_time
                  && day.lines.back().time == last_time;
        });
        std::vector<desk::day_line> grid;
        for (int i = 0; i < 30; ++i)
            grid.push_back({QStringLiteral("مهمان %1").arg(i), QStringLiteral("%1:00").arg(i % 24), {}, {}, {}, {}, {}});
        bool saved = true;
        const double save = median_ms(rounds, [&](int round) {
            const QString date = QStringLiteral("1404/06/1%1").arg(round);
            desk::day_entries day = store.load(date);
            saved = store.save(day, grid).ok() && saved;
        });
        for (int round = 0; round < rounds; ++round) {
            const QString date = QStringLiteral("1404/06/1%1").arg(round);
            saved = saved && stored_of(date, "COUNT(*)").toInt() == 30
                 && stored_of(date, "MIN(person_name)").toString() == QStringLiteral("مهمان 0")
                 && stored_of(date, "MAX(person_name)").toString() == QStringLiteral("مهمان 9");
        }

        // A first page: the listing holds as many rows as the fill has for
        // the search, and its first row is of the day the order puts first.
        const auto first_page = [&](const kit::book_decl& decl, const QStringList& boxes, qint64 filled,
                                    const QString& first_day, bool& sound) {
            std::unique_ptr<kit::book_screen> screen;
            bool shown = false;
            return median_ms(
                rounds,
                [&](int) {
                    screen = std::make_unique<kit::book_screen>(decl, current_login());
                    for (int i = 0; i + 1 < boxes.size(); i += 2)
                        test::fill(*screen, boxes[i], boxes[i + 1]);
                    screen->show();
                    shown = screen->calculate() && screen->grid()->row_count() > 0;
                    app.processEvents();
                },
                // Checked outside the time: the count and the first row read
                // again from the listing the screen shows.
                [&](int) {
                    store::declared_query first = screen->rows()->query();
                    const routines::record_set top = first.limit(1).rows();
                    const qint64 listed = screen->rows()->query().count();
                    const QString day = top.rows().empty() ? QString()
                                      : top.rows().front().value(int(top.columns().indexOf(QStringLiteral("date")))).toString();
                    const bool right = shown && listed == filled && day == first_day;
                    if (sound && !right)
                        std::printf("engine %s: %s listed %lld rows of %lld, the first of %s (of %s expected)\n",
                                    qPrintable(test::engine_label()), qPrintable(decl.form_name), listed, filled,
                                    qPrintable(day), qPrintable(first_day));
                    sound = sound && right;
                    screen.reset();
                });
        };
        // The day book without kind 5 (no entry screen's), oldest first; the
        // calls from the first day on, newest first.
        const QVariantList book_fill = conn->rows(QStringLiteral("SELECT COUNT(*), MIN(date) FROM monshi_rozaneh "
                                                                 "WHERE company = 1 AND no_sanad <> 5")).front();
        const QVariantList call_fill = conn->rows(QStringLiteral("SELECT COUNT(*), MAX(date) FROM telephone "
                                                                 "WHERE company = 1 AND date >= '1404/01/01'")).front();
        bool searched = true;
        const double search = first_page(desk::day_book_search(), {}, book_fill.value(0).toLongLong(),
                                         book_fill.value(1).toString(), searched);
        bool logged = true;
        const double log = first_page(desk::caller_log(), {QStringLiteral("mdate1"), QStringLiteral("1404/01/01")},
                                      call_fill.value(0).toLongLong(), call_fill.value(1).toString(), logged);

        bool listed = true;
        const double book = median_ms(rounds, [&](int) {
            desk::telephone_book_screen screen(current_login());
            screen.show();
            app.processEvents();
            listed = screen.persons()->row_count() > 0 && listed;
        });
        {
            // The whole register behind the first page.
            desk::telephone_book_screen screen(current_login());
            screen.show();
            app.processEvents();
            listed = listed && screen.persons()->model()->rowCount() > 0;
        }
        desk::telephone_book_screen phones(current_login());
        phones.show();
        app.processEvents();
        bool lettered = true;
        const double letter = median_ms(rounds, [&](int round) {
            phones.choose_letter(round % 2 ? 2 : 26);
            app.processEvents();
            lettered = phones.persons()->row_count() > 0 && lettered;
        });

        // Another person of the list: the detail with the phones and members.
        bool changed = true;
        const double person = median_ms(rounds, [&](int round) {
            kit::data_grid* grid = phones.persons();
            const int column = grid->horizontalHeader()->logicalIndex(0);
            grid->setCurrentIndex(grid->model()->index(1 + round * 3, column));
            app.processEvents();
            changed = grid->currentIndex().row() == 1 + round * 3 && changed;
        });

        bool added = true;
        const double add = median_ms(rounds, [&](int round) {
            added = desk::add_caller_number(test::store_login(*conn), QString::number(500 + round), QStringLiteral("0999")).ok() && added;
        });

        // The lists scrolled down 10,000 rows each (the day-book search over
        // 800,000 rows, the calls over 1,000,000).
        kit::book_screen search_screen(desk::day_book_search(), current_login());
        search_screen.calculate();
        const double before = bench::resident_mb();
        scroll_down(*search_screen.rows(), 10000);
        kit::book_screen calls_screen(desk::caller_log(), current_login());
        test::fill(calls_screen, QStringLiteral("mdate1"), QStringLiteral("1404/01/01"));
        calls_screen.calculate();
        scroll_down(*calls_screen.rows(), 10000);
        const double after = bench::resident_mb();
        const bool scrolled = search_screen.rows()->rowCount() >= 10000 && calls_screen.rows()->rowCount() >= 10000;
        std::printf("engine %s: memory %.1f MB before scrolling, %.1f MB after (%d and %d rows listed)\n",
                    qPrintable(test::engine_label()), before, after, search_screen.grid()->row_count(),
                    calls_screen.grid()->row_count());

        // The day-book search of five days, about 12,000 rows, printed to PDF.
        kit::book_screen week(desk::day_book_search(), current_login());
        test::fill(week, QStringLiteral("mdate1"), QStringLiteral("1404/01/01"));
        test::fill(week, QStringLiteral("mdate2"), QStringLiteral("1404/01/05"));
        week.calculate();
        QTemporaryDir dir;
        QElapsedTimer printing;
        printing.start();
        print_form_def def;
        def.name = QStringLiteral("monshi_rozaneh_book_rep");
        def.layout = [] { return register_layout(QStringLiteral("monshi_rozaneh_book_rep"), desk::day_book_print_outline()); };
        print_form form(def, report_context{});
        form.bind_rows(kit::printed_rows(week));
        const auto doc = form.run();
        QString error;
        const bool printed = export_pdf(*doc, dir.filePath(QStringLiteral("day_book.pdf")), form.title(), &error);
        const double pdf = double(printing.elapsed()) / 1000.0;
        std::printf("engine %s: %d pages printed%s\n", qPrintable(test::engine_label()), doc->page_count(),
                    printed ? "" : qPrintable(QStringLiteral(", failed: ") + error));

        // The whole year's search: a page at its end read along the list's
        // order as a page at its start is, then the whole list printed.
        kit::book_screen year(desk::day_book_search(), current_login());
        year.calculate();
        const store::declared_query listing = year.rows()->query();
        const qint64 year_rows = listing.count();
        store::declared_query near_end = listing;
        near_end.limit(1, int(year_rows - 257));
        const routines::record_set at = near_end.rows();
        QVariantList last_key;
        for (const auto& [name, descending] : listing.order_key())
            last_key << at.rows().front().value(int(at.columns().indexOf(name)));
        std::size_t deep_rows = 0;
        const double first_page_read = median_ms(rounds, [&](int) {
            store::declared_query q = listing;
            deep_rows = q.limit(257).rows().size();
        });
        const double deep_page = median_ms(rounds, [&](int) {
            store::declared_query q = listing;
            deep_rows = q.after_key(last_key).limit(257).rows().size();
        });
        const double deep_by_count = median_ms(3, [&](int) {
            store::declared_query q = listing;
            q.limit(256, int(year_rows - 256)).rows();
        });
        // The rows the fill holds after that key along the order (rows of
        // the same date and time as the key's row come before it or with it),
        // counted once the pages are timed.
        store::declared_query after_last = listing;
        const qint64 rows_after = after_last.after_key(last_key).count();
        std::printf("engine %s: %lld rows in the year's search; its first page read in %.1f ms, the page at its end "
                    "along its order in %.1f ms (%zu rows of %lld after its key), by a count of rows skipped in %.1f ms\n",
                    qPrintable(test::engine_label()), year_rows, first_page_read, deep_page, deep_rows, rows_after, deep_by_count);

        QElapsedTimer whole;
        whole.start();
        print_form year_form(def, report_context{});
        year_form.bind_rows(kit::printed_rows(year));
        const double gathered = double(whole.elapsed()) / 1000.0;
        const auto year_doc = year_form.run();
        // The first page holds the first row of the fill, the last page its
        // last row, as the listing orders them.
        const auto row_texts = [&](int r) {
            QStringList out;
            const report_rows& printed = *year_doc->rows();
            for (int c = 0; c < printed.column_names().size(); ++c)
                out << printed.value(r, c).toString();
            return out;
        };
        const bool year_drawn = bench::page_shows_one_of(*year_doc, 0, row_texts(0));
        const double year_first = double(whole.elapsed()) / 1000.0;
        QElapsedTimer to_last;
        to_last.start();
        const int year_pages = year_doc->page_count();
        const bool year_last_drawn = bench::page_shows_one_of(*year_doc, year_pages - 1, row_texts(year_doc->rows()->row_count() - 1));
        const double year_last = double(to_last.nsecsElapsed()) / 1e6;
        const double year_memory = bench::resident_mb();
        std::printf("engine %s: the year's %d rows printed on %d pages (rows read in %.1f s)\n",
                    qPrintable(test::engine_label()), year_doc->rows()->row_count(),
                    year_doc->page_count(), gathered);

        // The day book's person list placed on a name typed: the window of
        // the register around the first name beginning with it, its rows
        // before that name and from it on, the name on its place.
        bool placed = true;
        std::vector<QStringList> window;
        // Measured last, in a session of its own let go after it: the list
        // it holds (the register whole) weighs on no other figure.
        auto typing = std::make_unique<login_state>(test::admin_session(conn, 1, 1));
        // Its first use reads the register whole, once a session (and again
        // after a change of the register).
        QElapsedTimer cold;
        cold.start();
        placed = kit::shared_window_columns(*conn, *typing, lookup_list::file_person, QStringLiteral("خانواده 1"),
                                            {QStringLiteral("name"), QStringLiteral("serial")})
                     .size() >= 100;
        const double first_use = double(cold.nsecsElapsed()) / 1e6;
        std::printf("engine %s: the day book's person list, its first use with the register read whole: %.1f ms\n",
                    qPrintable(test::engine_label()), first_use);
        const double place = median_ms(
            rounds,
            [&](int round) {
                window = kit::shared_window_columns(*conn, *typing, lookup_list::file_person,
                                                    QStringLiteral("خانواده %1").arg(round * 11111 + 5000),
                                                    {QStringLiteral("name"), QStringLiteral("serial")});
            },
            [&](int round) {
                const QString typed = QStringLiteral("خانواده %1").arg(round * 11111 + 5000);
                placed = placed && window.size() == 110 && window.at(10).value(0).startsWith(typed)
                      && !window.at(9).value(0).startsWith(typed);
            });
        const double with_list = bench::resident_mb();
        typing.reset();
        std::printf("engine %s: memory %.1f MB with the person list held, %.1f MB once let go\n",
                    qPrintable(test::engine_label()), with_list, bench::resident_mb());

        // The session lets its connection go before the database is dropped.
        current_login() = login_state{};
        engine_under_goal("a day of the day book loaded", load, "ms", 50, loaded);
        engine_under_goal("a day of 30 rows saved", save, "ms", 100, saved);
        engine_under_goal("the day-book search's first page", search, "ms", 300, searched);
        engine_under_goal("the caller-ID log's first page, newest first with names", log, "ms", 300, logged);
        engine_under_goal("the telephone book's first page", book, "ms", 300, listed);
        engine_under_goal("a letter of the telephone book", letter, "ms", 100, lettered);
        engine_under_goal("another person of the telephone book", person, "ms", 100, changed);
        engine_under_goal("a number added to a person", add, "ms", 50, added);
        engine_under_goal("memory with both lists scrolled 10,000 rows down", after, "MB", 150, scrolled);
        engine_under_goal("five days of the day book (over 10,000 rows) printed to PDF", pdf, "s", 10,
                          printed && doc->rows()->row_count() > 10000);
        engine_under_goal("a page at the end of the year's search read along its order", deep_page, "ms", 50,
                          rows_after > 0 && qint64(deep_rows) == std::min<qint64>(rows_after, 257));
        engine_under_goal("the year's search (800,000 rows) printed: its first page drawn", year_first, "s", 60,
                          year_drawn && year_doc->rows()->row_count() == year_rows);
        engine_under_goal("the year's search printed: its last page drawn after the first", year_last, "ms", 1000,
                          year_last_drawn && year_pages > 1);
        engine_under_goal("memory with the year's search printed", year_memory, "MB", 150,
                          year_drawn && year_last_drawn && year_doc->rows()->row_count() == year_rows);
        engine_under_goal("a name typed in the day book's person list (100,000 persons)", place, "ms", 100, placed);
    });
}
