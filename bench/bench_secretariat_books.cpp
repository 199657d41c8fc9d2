// The secretariat's three letter books over 1,000,000 finalised letters of
// one year (a third of each kind, register rows rising with the date) and
// 3,000,000 referral and copy lines (three a letter in its kind's line
// table), settled by the server's upkeep (vacuumed and measured). Each book is opened as its launcher opens it and computed with
// every box empty, the heaviest search it has: the time from "محاسبه" to
// its first page shown (goal < 300 ms), and the process's memory once the
// grid is scrolled to its last row (goal < 150 MB). Then the incoming book
// narrowed to 10,000 register rows prints its basic layout to PDF as the
// print button does (goal < 10 s).
//
//   build/bench/bench_secretariat_books [letters]          (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_secretariat_books
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "bench/letter_fill.h"
#include "bench/sender_fill.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/screen_view.h"
#include "secretariat/book_print/book_print.h"
#include "secretariat/books/secretariat_books.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"

using namespace kavon;
using secretariat::letters::letter_kind;

namespace {

// Letter i is of kind (i - 1) % 3 + 1, register row (i - 1) / 3 + 1 of its
// kind; three lines a letter in the kind's first line table.
void fill_books(connection& conn, int letters)
{
    bench::fill_unindexed(conn, QStringLiteral("kavon_sanad"), [&] {
        bench::fill_generated(
            conn, QStringLiteral("kavon_sanad"),
            QStringLiteral("company, no_sanad, daftar_num, daftar_date, nameh_num, nameh_date, peavast, mozoh, faras, gir,"
                           " name_faras, vahead_faras, name_gir, vahead_gir, olaviat, tabag, nameh, morsal, baygan,"
                           " baygan_date, baygan_place, attach, final, batel, final_final"),
            QStringLiteral("1, (i - 1) % 3 + 1, (i - 1) / 3 + 1, %1, 'ن/' || i, %1, 'يك برگ', 'موضوع ' || (i % 20000),"
                           " 'P' || (i % 5000), 'P' || (i % 5000), 'فرستنده ' || (i % 300), 'دبيرخانه',"
                           " 'گيرنده ' || (i % 300), 'مالي', 'عادي', 'محرمانه', 'عادي', 'پست', i % 2, %1,"
                           " 'قفسه ' || (i % 50), 'ملاحظات نامه ' || i, 1, 0, 0")
                .arg(bench::rising_date_sql()),
            letters);
    });
    const char* tables[] = {"kavon_arja", "kavon_copy", "kavon_arja_int"};
    for (int kind = 1; kind <= 3; ++kind) {
        const QString table = QString::fromLatin1(tables[kind - 1]);
        const int of_kind = (letters - kind) / 3 + 1;
        bench::fill_unindexed(conn, table, [&] {
            bench::fill_generated(conn, table, QStringLiteral("daftar_num, radif, mahal, aghdam, olaviat, arja_date, company"),
                                  QStringLiteral("(i - 1) / 3 + 1, (i - 1) % 3 + 1, 'محل ' || (i % 200), 'جهت اقدام',"
                                                 " 'عادي', '1403/01/01', 1"),
                                  3 * of_kind);
        });
    }
    bench::fill_generated(conn, QStringLiteral("file_person"), QStringLiteral("serial, date, family, name, laghab, no_person, company"),
                          QStringLiteral("'P' || i, '1403/01/01', 'خانواده ' || i, 'نام', '', 1, 1"), 5000);
    bench::fill_generated(conn, QStringLiteral("kavon_person"), QStringLiteral("person, company, no_person, person_name"),
                          QStringLiteral("'P' || i, 1, 1, ''"), 500);
    bench::fill_generated(conn, QStringLiteral("kavon_person"), QStringLiteral("person, company, no_person, person_name"),
                          QStringLiteral("'', 1, 2, 'گيرنده ' || i"), 300);
}

// The first page of a computed book: "محاسبه" pressed, the grid on its
// first row with the row's shown columns read and painted. The book is
// cleared between rounds, outside the time.
double first_page_ms(kit::book_screen& screen, int& rows)
{
    std::vector<double> t;
    for (int round = 0; round < 5; ++round) {
        screen.clear();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        if (!screen.calculate())
            throw std::runtime_error("the book did not compute");
        if (screen.rows()->data(screen.rows()->index(0, 1)).toString().isEmpty())
            throw std::runtime_error("the book shows no first row");
        QApplication::processEvents();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows = screen.grid()->held_row_count();
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The grid scrolled to its end as a user drags the bar down, the last
// row's columns read; the process's memory then, in MB.
double scrolled_mb(kit::book_screen& screen)
{
    kit::data_grid* grid = screen.grid();
    do {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QApplication::processEvents();
    } while (screen.rows()->canFetchMore());
    grid->scrollToBottom();
    QApplication::processEvents();
    const int last = grid->model()->rowCount() - 1;
    if (last < 0 || grid->model()->index(last, 1).data().toString().isEmpty())
        throw std::runtime_error("the last row was not read");
    return std::max(bench::resident_mb(), bench::peak_mb());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        const int letters = argc > 1 ? std::max(30000, QByteArray(argv[1]).toInt()) : 1000000;
        auto conn = bench::filled_database(
            bench::letter_bench_tables, [&](connection& c) { fill_books(c, letters); }, "kavon_sanad", letters,
            "finalised letters of a year with three lines each");
        // A year's letters have long been settled by the server's own
        // upkeep; tables filled a moment ago would have it run meanwhile.
        conn->exec(QStringLiteral("VACUUM"));
        conn->exec(QStringLiteral("ANALYZE"));
        rights_result rights;
        current_rights().set(rights);
        login_state& state = current_login();
        state.current_company = 1;
        state.current_user_serial = 1;
        state.current_user_name = QStringLiteral("دبير");
        state.today_persian = QStringLiteral("1404/01/10");
        state.shared_connection = std::shared_ptr<connection>(conn.release());

        const char* names[] = {"incoming", "outgoing", "internal"};
        double page_ms[3] = {}, memory[3] = {};
        for (int k = 0; k < 3; ++k) {
            kit::book_screen screen(secretariat::books::secretariat_book(letter_kind(k + 1)), state);
            screen.resize(1400, 900);
            screen.show();
            QApplication::processEvents();
            screen.tabs()->setCurrentIndex(1);
            int rows = 0;
            bench::reset_peak();
            page_ms[k] = first_page_ms(screen, rows);
            memory[k] = scrolled_mb(screen);
            // Of which the search alone: the keys of every finalised letter.
            const double find_ms = bench::median_ms(5, [&](int) {
                if (screen.source()->find(screen.declaration().fixed).empty())
                    throw std::runtime_error("the search found nothing");
            });
            std::printf("%s book: %d letters listed, the search alone %.1f ms\n", names[k], rows, find_ms);
        }

        // The incoming book narrowed to its first 10,000 rows, printed.
        QTemporaryDir dir;
        report_context context;
        context.header_1 = QStringLiteral("شركت نمونه");
        context.fiscal_year = QStringLiteral("1403");
        context.print_time_text = QStringLiteral("1403/05/01  10:20:30 ");
        context.layout_folder = dir.path();
        context.title_lookup = [](const QString&) { return QStringLiteral("دفتر نامه هاي وارده"); };
        const secretariat::book_print_decl& basic = secretariat::secretariat_book_prints().front();
        kit::book_screen book(secretariat::books::secretariat_book(letter_kind::incoming), state);
        book.panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num1"))->setText(QStringLiteral("1"));
        book.panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num2"))->setText(QStringLiteral("10000"));
        if (!book.calculate() || book.grid()->held_row_count() != 10000)
            throw std::runtime_error("the narrowed book does not hold 10,000 rows");
        book.grid()->sortByColumn(0, Qt::DescendingOrder);   // the user's sort: newest first
        bool printed = true;
        int pages = 0;
        const double print_ms = bench::median_ms(3, [&](int round) {
            auto form = secretariat::book_print_form(basic, kit::screen_view(&book), context);
            if (!form) {
                printed = false;
                return;
            }
            const auto doc = form->run();
            pages = doc->page_count();
            printed = printed && export_pdf(*doc, dir.filePath(QStringLiteral("book%1.pdf").arg(round)), form->title());
        });
        std::printf("10000 rows printed on %d pages\n", pages);

        for (int k = 0; k < 3; ++k) {
            const QByteArray page = QStringLiteral("%1 book, every finalised letter, to the first page")
                                        .arg(QLatin1String(names[k])).toUtf8();
            bench::engine_figure(page.constData(), page_ms[k], "ms", "<", 300, page_ms[k] < 300);
            const QByteArray mem = QStringLiteral("%1 book scrolled to its end, process memory")
                                       .arg(QLatin1String(names[k])).toUtf8();
            bench::engine_figure(mem.constData(), memory[k], "MB", "<", 150, memory[k] < 150);
        }
        bench::engine_figure("print a 10,000-row book to PDF", print_ms / 1000.0, "s", "<", 10,
                             printed && print_ms < 10000);
        state.shared_connection.reset();
    });
}
