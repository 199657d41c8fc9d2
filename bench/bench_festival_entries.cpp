// The festival entry register over 1,000,000 entries with 3,000,000
// scanned pages (three each). The goals of its figures: the screen opened
// at the last entry, a step and a save in < 100 ms each; a contains search
// on the director (`text3`) showing its first rows in < 300 ms, also when
// only the last entries hold the text; deleting
// entry 999,000 (1,000 later entries with their 3,000 pages move down) in
// < 2 s; the next scanned page in < 50 ms; 10,000 entries printed to PDF in
// layout 2 in < 10 s; the open screen under 200 MB.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_festival_entries           (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_festival_entries
// A first argument sets another number of entries for a quicker trial.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "bench/scanned_pages.h"
#include "database/connection.h"
#include "database/store/register_store.h"
#include "kit/search/search_panel.h"
#include "secretariat/festival_entries/festival_entries.h"
#include "secretariat/festival_entries/festival_entry_form.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/scan/scanner.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using kavon::bench::engine_under_goal;
using kavon::bench::median_ms;

namespace {

constexpr int pages_each = 3;

// Entry i: title "عنوان i", director "کارگردان i", code i; three pages each,
// their pictures empty but for the last entries', which the benchmark
// pages through.
void fill(connection& conn, int entries)
{
    bench::fill_generated(conn, festival::table,
                          QStringLiteral("serial, company, date, text1, text2, text3, text7, number, ID_number"),
                          QStringLiteral("i, 1, '1404/01/01', 'عنوان ' || i, '90', 'کارگردان ' || i, 'تهيه ' || i, "
                                         "'' || i, '' || i"),
                          entries);
    bench::fill_generated(conn, QStringLiteral("pictures"), QStringLiteral("company, sanad, no_sanad, radif"),
                          QStringLiteral("1, (i - 1) / %1 + 1, 57, (i - 1) % %1 + 1").arg(pages_each),
                          entries * pages_each);
    transaction tx(conn);
    for (int radif = 1; radif <= pages_each; ++radif)
        conn.exec(QStringLiteral("UPDATE pictures SET picture = ? WHERE no_sanad = 57 AND sanad > ? AND radif = ?"),
                  {page_bytes(bench::scanned_page(radif)), entries - 10, radif});
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        int entries = 1000000;
        if (argc > 1)
            entries = std::max(20000, QByteArray(argv[1]).toInt());
        std::shared_ptr<connection> conn = bench::filled_database(
            {festival::table, QStringLiteral("pictures"), QStringLiteral("kavon_carbar_control"),
             QStringLiteral("tables_status"), QStringLiteral("printer_driver")},
            [&](connection& c) { fill(c, entries); }, "kavon_velmora", entries, "festival entries, three pages each");
        login_state state = test::admin_session(conn, 1, 1);
        state.today_persian = QStringLiteral("1405/02/03");
        current_login() = state;
        rights_result held;
        held.flags.right_kavon_auto_updateable = true;
        held.flags.right_kavon_auto_deleteable = true;
        held.held.insert(festival::update_right.toUpper());
        held.held.insert(festival::delete_right.toUpper());
        current_rights().set(held);
        test::dialogue_recorder dialogue;
        dialogue.start();

        // Opened at the last entry (the first opening of the process pays
        // for fonts and styles once and is left out).
        bool opened = true;
        bench::reset_peak();
        const double before = bench::resident_mb();
        std::vector<double> opens;
        std::unique_ptr<festival::entry_form> screen;
        for (int round = 0; round <= 5; ++round) {
            screen.reset();
            QElapsedTimer t;
            t.start();
            screen = std::make_unique<festival::entry_form>(state);
            screen->resize(1366, 768);
            screen->show();
            app.processEvents();
            if (round > 0)
                opens.push_back(double(t.nsecsElapsed()) / 1e6);
            opened = opened && screen->shown_serial() == entries;
        }
        std::sort(opens.begin(), opens.end());
        const double memory = std::max(bench::peak_mb(), bench::resident_mb()) - before;

        const double step = median_ms(9, [&](int round) {
            screen->go(round % 2 == 0 ? record::step::previous : record::step::next);
        });
        const bool stepped = screen->shown_serial() >= entries - 1;
        bool saved = true;
        const double save = median_ms(5, [&](int) { saved = screen->save() && saved; });
        if (!saved)
            std::printf("unexpected: the save said %s\n", qPrintable(dialogue.shown.join(QStringLiteral(" | "))));
        dialogue.clear();

        // The next scanned page of the last entry.
        screen->show_key(entries);
        screen->tabs()->setCurrentIndex(screen->pages_tab());
        app.processEvents();
        const bench::paging paging = bench::page_through(*screen->pages(), pages_each);
        screen->tabs()->setCurrentIndex(0);

        // A director's text searched for, the first rows shown.
        auto* director = screen->search_panel()->box_as<QLineEdit>(QStringLiteral("mtext3a"));
        const auto director_search = [&](const QString& text, bool& found) {
            found = director != nullptr;
            return median_ms(5, [&](int) {
                screen->clear_search();
                director->setText(text);
                found = screen->search() && screen->list_grid()->model()->rowCount() > 0 && found;
                app.processEvents();
            });
        };
        // About one entry in nine holds "کارگردان 7".
        bool searched = true;
        const double search = director_search(QStringLiteral("کارگردان 7"), searched);
        // Only the last entries hold this one: the look among the first
        // entries finds nothing and the index answers.
        bool rare = true;
        const double rare_search = director_search(QStringLiteral("کارگردان 99999"), rare);

        // The first 10,000 entries in layout 2.
        screen->clear_search();
        screen->search_panel()->box_as<QLineEdit>(QStringLiteral("mserial1"))->setText(QStringLiteral("1"));
        screen->search_panel()->box_as<QLineEdit>(QStringLiteral("mserial2"))->setText(QStringLiteral("10000"));
        bool printed = screen->search();
        QElapsedTimer printing;
        printing.start();
        report_context context;
        context.conn = conn.get();
        context.company = 1;
        std::unique_ptr<QAbstractItemModel> listed =
            festival::listed_entries(*screen->list_grid()->model(), *conn, 1);
        printed = printed && listed && listed->rowCount() == 10000;
        QTemporaryDir dir;
        int page_count = 0;
        if (listed) {
            std::unique_ptr<print_form> form = festival::entry_list_print(2, *listed, context);
            const auto doc = form->run();
            page_count = doc->page_count();
            printed = export_pdf(*doc, dir.filePath(QStringLiteral("entries.pdf")), form->title()) && printed;
        }
        const double pdf = double(printing.elapsed()) / 1000.0;
        std::printf("engine %s: %d pages of layout 2 printed\n", qPrintable(test::engine_label()), page_count);
        screen.reset();

        // Entry 999,000 deleted: the 1,000 later entries and their pages
        // move one number down.
        const qint64 victim = entries - 1000;
        store::register_store rs(*festival::entry_register(), test::store_login(*conn));
        const std::optional<store::declared_record> loaded = rs.load(victim);
        QElapsedTimer t;
        t.start();
        bool removed = loaded && rs.remove(*loaded).ok();
        const double erase = double(t.nsecsElapsed()) / 1e6;
        const auto pages_of = [&](qint64 serial) {
            return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE company = 1 AND no_sanad = 57 AND sanad = ?"),
                                {serial})
                .toInt();
        };
        removed = removed && !rs.load(entries) && pages_of(victim) == pages_each && pages_of(entries) == 0
            && pages_of(entries - 1) == pages_each;

        current_login() = login_state{};
        engine_under_goal(qPrintable(QStringLiteral("open the festival entries at the last of %1").arg(entries)),
                          opens[opens.size() / 2], "ms", 100, opened);
        engine_under_goal("step to the next or previous entry", step, "ms", 100, stepped);
        engine_under_goal("save the entry shown", save, "ms", 100, saved);
        engine_under_goal("a contains search on the director showing its first rows", search, "ms", 300, searched);
        engine_under_goal("a contains search on the director meeting only the last entries", rare_search, "ms", 300, rare);
        engine_under_goal(qPrintable(QStringLiteral("delete entry %1 of %2 with %3 later pages").arg(victim).arg(entries).arg(1000 * pages_each)),
                          erase, "ms", 2000, removed);
        engine_under_goal("the next scanned page of an entry", paging.median_ms, "ms", 50, paging.seen == pages_each);
        engine_under_goal("10,000 entries printed to PDF in layout 2", pdf, "s", 10, printed);
        engine_under_goal("the open screen's memory", memory, "MB", 200, true);
    });
}
