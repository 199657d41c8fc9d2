// The sale contract status screen over N final contracts (default
// 1,000,000) with 3N treasury rows and 3N invoice lines in each of two
// fiscal years: the screen opened at its first page, the memory it holds
// scrolled to the end, a detail fill, the totals of every contract, the
// contract report tree, and 10,000 contracts printed to PDF.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_contract_reports [contracts]              (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_contract_reports [contracts]
//
// Goals: first page < 300 ms; memory held scrolled to the end < 200 MB; a
// detail fill < 100 ms; totals < 2 s; the tree < 50 ms; 10,000 rows to
// PDF < 10 s.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

#include "bench/bench_figures.h"
#include "bench/contract_report_fill.h"
#include "contracts/reports/contract_reports.h"
#include "database/store/query_model.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_print.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_windows.h"
#include "services/ui/form_host.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/test_database.h"

using namespace kavon;
using bench::engine_under_goal;
using bench::median_ms;

namespace {

// Reads the edit role, the value itself and not the text formatted for display, and finds the
// column by its field name, so the order of the columns does not matter. A value that does not
// convert to a number comes back as 0.
qint64 shown_number(kit::data_grid* grid, int row, const QString& field)
{
    const QVariant v = grid->model()->index(row, grid->column_of_field(field)).data(Qt::EditRole);
    return v.toLongLong();
}

// The first row's figures as the fill makes them.
bool first_row_sound(kit::report_screen& screen, const bench::contract_report_sizes& s)
{
    kit::data_grid* grid = screen.grid();
    // Checked before row 0 is read: an empty grid has no such row, and figures still partial could
    // not be compared with the fill.
    if (grid->row_count() == 0 || screen.partial())
        return false;
    // The list has to begin with contract 1. The expected figures span two years, which holds only
    // because main gives the screen both years; the remainder is the contract's money less what
    // was performed, not less what was received.
    const int c = int(shown_number(grid, 0, QStringLiteral("serial")));
    return c == 1 && shown_number(grid, 0, QStringLiteral("money_res")) == bench::expected_received(s, c, 2)
           && shown_number(grid, 0, QStringLiteral("money_tahod")) == bench::expected_performed(c, 2)
           && shown_number(grid, 0, QStringLiteral("mandeh")) == bench::contract_money(c) - bench::expected_performed(c, 2);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin when constructed. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Never fewer than 20,000 contracts: an argument of 5000 runs 20,000, and so does text that is
    // not a number, since toInt gives 0 for it.
    const int contracts = argc > 1 ? std::max(20000, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;
    const bench::contract_report_sizes s(contracts);
    return bench::run_benchmark([&] {
        const QStringList tables = test::contract_report_tables(
            {QStringLiteral("carbar_report"), QStringLiteral("carbar_report_select"), QStringLiteral("tables_status")});
        test::contract_report_years fiscal;
        const double filled = bench::fill_two_years(fiscal, tables, s);
        const QString older_year = fiscal.older_year, current_year = fiscal.current_year;
        std::shared_ptr<connection> current = fiscal.current;
        std::printf("engine %s: %d contracts, %d treasury rows and %d invoice lines in each of two years filled in %.1f s\n",
                    qPrintable(test::engine_label()), s.contracts, s.treasury(), s.lines(), filled);

        current_login() = test::admin_session(current, 1, 1);
        kit::report_decl decl = contracts::sale_status_report();
        // Captures the year names by reference, so the declaration and the screens built from it
        // must stay within this lambda's scope.
        decl.year_list = [&](login_state&) { return QStringList{older_year, current_year}; };
        // Handles the pending events before returning, so that the showing and first painting
        // count in the time of whoever calls it. The caller owns the screen.
        const auto open_screen = [&] {
            auto screen = std::make_unique<kit::report_screen>(decl, current_login());
            screen->resize(1366, 768);
            screen->show();
            QCoreApplication::processEvents();
            return screen;
        };

        // The first page: the screen built, its first run and the first
        // contract's details.
        bool sound = true;
        // Each round builds and destroys a screen of its own, so no round profits from rows read
        // by an earlier one. The check stands before "&& sound" so that it runs in every round,
        // while one failure still lasts to the end.
        const double first_page = median_ms(5, [&](int) {
            auto screen = open_screen();
            sound = first_row_sound(*screen, s) && sound;
        });
        std::printf("engine %s: first page sound: %s\n", qPrintable(test::engine_label()), sound ? "yes" : "no");

        // Scrolled to the end: the keys and the last pages read.
        auto screen = open_screen();
        // Hands freed heap memory back to the system first; otherwise what the five earlier
        // screens left behind would raise the starting figure and hide part of the growth. The
        // peak is then reset, so that the later difference covers the scrolling alone.
        malloc_trim(0);
        bench::reset_peak();
        const double before = bench::resident_mb();
        kit::data_grid* grid = screen->grid();
        QElapsedTimer scrolling;
        scrolling.start();
        for (int step = 1; step <= 20; ++step) {
            // The first step already reads on until nothing is left to fetch, so the scroll bar's
            // maximum covers the whole list before a position is worked out from it.
            while (screen->rows()->canFetchMore())
                screen->rows()->fetchMore({});
            // Dividing last makes step 20 land exactly on the maximum. With a maximum of 999,970,
            // step 1 goes to 49,998 and step 20 to 999,970.
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() * step / 20);
            QCoreApplication::processEvents();
        }
        grid->scrollToBottom();
        QCoreApplication::processEvents();
        const int rows = grid->row_count();
        const int last_serial = int(shown_number(grid, rows - 1, QStringLiteral("serial")));
        // The growth of the peak, not the peak itself: 150 MB resident before and a peak of 290 MB
        // give 140 MB held. It is taken after the last row was shown and read, so the final page
        // counts too.
        const double held = bench::peak_mb() - before;
        // The serials run from 1 to the number of contracts, so a last row with the highest serial
        // shows that the list is both complete and in order.
        const bool end_sound = rows == s.contracts && last_serial == s.contracts
                               && shown_number(grid, rows - 1, QStringLiteral("money_res"))
                                      == bench::expected_received(s, last_serial, 2);
        std::printf("engine %s: scrolled to row %d of %d in %.1f s, resident before %.1f MB, peak %.1f MB, end sound: %s\n",
                    qPrintable(test::engine_label()), rows, s.contracts, double(scrolling.elapsed()) / 1000.0, before,
                    bench::peak_mb(), end_sound ? "yes" : "no");

        // A detail fill: another contract chosen, its four grids filled.
        bool details_sound = true;
        const double detail = median_ms(21, [&](int round) {
            // Spreads the chosen rows over the list, and the remainder keeps them within it. With
            // 20,000 rows, round 2 takes row 15,838 and round 3 takes 23,757 % 20,000 = 3,757.
            const int row = (round * 7919) % rows;
            // No events are processed between this and the check below, so the detail grids have
            // to be filled by the time the call returns.
            grid->setCurrentIndex(grid->model()->index(row, 1));
            details_sound = screen->detail_grid(QStringLiteral("SSDBGrid4"))->row_count() >= 1
                            && screen->detail_grid(QStringLiteral("SSDBGrid2"))->row_count() == 1 && details_sound;
        });

        // The totals of every contract.
        QVariantMap totals;
        // Keeps the map of the last round, which is compared with the fill once the timing is
        // over.
        const double totals_ms = median_ms(3, [&](int) { totals = screen->totals(); });
        qint64 money = 0;
        for (int c = 1; c <= s.contracts; ++c)
            money += bench::contract_money(c);
        // Only the money decides this check; the received and performed sums are printed but not
        // compared.
        const bool totals_sound = totals.value(QStringLiteral("money")).toLongLong() == money && !screen->partial();
        std::printf("engine %s: totals money %lld (expected %lld), received %lld, performed %lld\n",
                    qPrintable(test::engine_label()), totals.value(QStringLiteral("money")).toLongLong(), money,
                    totals.value(QStringLiteral("money_res")).toLongLong(),
                    totals.value(QStringLiteral("money_tahod")).toLongLong());

        // 10,000 contracts of one day to PDF: the grid's rows read, the
        // pages laid out and written.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/01/01"));
        // Both ends of the period are set to one day before calculate runs the list again. The
        // printing clock starts after that, so the narrowed run is not part of the PDF figure.
        screen->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/01/01"));
        screen->calculate();
        QTemporaryDir dir;
        report_context context;
        // Stays false when the widget returned is not a report_preview, so a print that never
        // reached the export counts as wrong.
        bool pdf_sound = false;
        int pages = 0;
        QElapsedTimer printing;
        printing.start();
        {
            // Owns the preview, which is destroyed at the end of this block, before the clock is
            // read; closing it is thus part of the PDF time.
            std::unique_ptr<QWidget> shown(kit::show_report_print(*screen, context, decl.prints.front()));
            if (auto* preview = qobject_cast<report_preview*>(shown.get())) {
                pages = preview->document()->page_count();
                QString error;
                // The file is written first and the row count compared after it, so a failed
                // export or a list of the wrong length each fails the check. The file goes into
                // the temporary directory, which is removed when dir goes out of scope.
                pdf_sound = export_pdf(*preview->document(), dir.filePath(QStringLiteral("list.pdf")), {}, &error)
                            && grid->row_count() == bench::first_day_contracts;
            }
        }
        const double pdf_ms = double(printing.elapsed());
        std::printf("engine %s: %d rows printed on %d pages\n", qPrintable(test::engine_label()), grid->row_count(), pages);
        // The grid pointer belongs to this screen, so nothing below may use it.
        screen.reset();

        // The report tree, opened and closed through the opener.
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1366, 768);
        main.show();
        // The host and the registered forms both have to be in place before open_form is called by
        // name.
        set_form_host(area);
        contracts::register_contract_reports();
        bool tree_sound = true;
        // A round times the opening and the closing together. The window list is looked at before
        // closeAllSubWindows, which would empty it, and the events handled at the end let the
        // closing finish before the next round opens the tree again.
        const double tree = median_ms(21, [&](int) {
            tree_sound = open_form(QStringLiteral("gharar_report")) && tree_sound;
            QCoreApplication::processEvents();
            tree_sound = !area->subWindowList().isEmpty() && tree_sound;
            area->closeAllSubWindows();
            QCoreApplication::processEvents();
        });

        if (!sound)
            std::printf("wrong answer: the first page's figures differ from the fill\n");
        if (!end_sound)
            std::printf("wrong answer: the last row differs from the fill\n");
        if (!details_sound)
            std::printf("wrong answer: a contract's goods or schedule missing\n");
        if (!totals_sound)
            std::printf("wrong answer: the totals differ from the fill\n");
        if (!pdf_sound)
            std::printf("wrong answer: the print did not write 10,000 rows\n");
        if (!tree_sound)
            std::printf("wrong answer: the tree did not open\n");
        // Each figure is judged with the flag of its own step, so a wrong total, for example,
        // fails the totals line and leaves the others to their times.
        engine_under_goal("sale status first page", first_page, "ms", 300, sound);
        engine_under_goal("memory held scrolled to the end", held, "MB", 200, end_sound);
        engine_under_goal("contract detail fill", detail, "ms", 100, details_sound);
        engine_under_goal("totals of every contract", totals_ms, "ms", 2000, totals_sound);
        engine_under_goal("contract report tree opened", tree, "ms", 50, tree_sound);
        engine_under_goal("10,000 contracts to PDF", pdf_ms, "ms", 10000, pdf_sound);
        // The session's connections close before the databases are dropped.
        current_login() = login_state{};
        current.reset();
    });
}
