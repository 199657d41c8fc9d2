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
#include <QFileInfo>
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
#include "services/reports/report_rows.h"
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

// The column of the grid's model headed `caption` (-1: none).
int column_headed(const QAbstractItemModel& m, const QString& caption)
{
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

QString cell(const QAbstractItemModel& m, int row, int column)
{
    return column < 0 ? QString() : m.index(row, column).data().toString();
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
            // The last entry of the fill, its title in its box.
            const auto* title = screen->field_as<QLineEdit>(QStringLiteral("mtext1"));
            opened = opened && screen->shown_serial() == entries && title
                && title->text() == QStringLiteral("عنوان %1").arg(entries);
        }
        std::sort(opens.begin(), opens.end());
        const double after = std::max(bench::peak_mb(), bench::resident_mb());
        const double memory = after - before;
        // Measured: both readings came from the process's own figures.
        const bool memory_read = before > 0 && after > 0;

        const double step = median_ms(9, [&](int round) {
            screen->go(round % 2 == 0 ? record::step::previous : record::step::next);
        });
        // Nine steps from the last: previous, next ... previous.
        const auto shows = [&](qint64 serial) {
            const auto* title = screen->field_as<QLineEdit>(QStringLiteral("mtext1"));
            return screen->shown_serial() == serial && title && title->text() == QStringLiteral("عنوان %1").arg(serial);
        };
        const bool stepped = shows(entries - 1);
        bool saved = true;
        const double save = median_ms(5, [&](int) { saved = screen->save() && saved; });
        if (!saved)
            std::printf("unexpected: the save said %s\n", qPrintable(dialogue.shown.join(QStringLiteral(" | "))));
        // The entry saved keeps what the fill gave it, and no entry came or went.
        {
            const auto back = conn->rows(QStringLiteral("SELECT text1, text3, number FROM kavon_velmora "
                                                        "WHERE company = 1 AND serial = ?"),
                                         {entries - 1});
            saved = saved && shows(entries - 1) && back.size() == 1
                && back.front().value(0).toString() == QStringLiteral("عنوان %1").arg(entries - 1)
                && back.front().value(1).toString() == QStringLiteral("کارگردان %1").arg(entries - 1)
                && back.front().value(2).toString() == QString::number(entries - 1)
                && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_velmora WHERE company = 1")).toInt() == entries;
        }
        dialogue.clear();

        // The next scanned page of the last entry.
        screen->show_key(entries);
        screen->tabs()->setCurrentIndex(screen->pages_tab());
        app.processEvents();
        const bench::paging paging = bench::page_through(*screen->pages(), pages_each);
        screen->tabs()->setCurrentIndex(0);

        // A director's text searched for, the first rows shown.
        auto* director = screen->search_panel()->box_as<QLineEdit>(QStringLiteral("mtext3a"));
        // Each round finds `first` listed first, with its director, and
        // (when given) `second` after it.
        const auto director_search = [&](const QString& text, qint64 first, qint64 second, bool& found) {
            found = director != nullptr;
            return median_ms(5, [&](int) {
                screen->clear_search();
                director->setText(text);
                const bool ran = screen->search();
                const QAbstractItemModel& m = *screen->list_grid()->model();
                const int serial_at = column_headed(m, QStringLiteral("سريال"));
                const int director_at = column_headed(m, QStringLiteral("نام کارگردان"));
                found = found && ran && m.rowCount() > 0 && cell(m, 0, serial_at) == QString::number(first)
                    && cell(m, 0, director_at) == QStringLiteral("کارگردان %1").arg(first)
                    && (second == 0 ? m.rowCount() == 1 : cell(m, 1, serial_at) == QString::number(second));
                app.processEvents();
            });
        };
        // About one entry in nine holds "کارگردان 7": 7, then 70.
        bool searched = true;
        const double search = director_search(QStringLiteral("کارگردان 7"), 7, 70, searched);
        // Only the last but one entry holds this one: the look among the
        // first entries finds nothing and the index answers.
        bool rare = true;
        const double rare_search =
            director_search(QStringLiteral("کارگردان %1").arg(entries - 1), entries - 1, 0, rare);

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
        if (listed) {
            const auto title_of = [&](int row) {
                for (int c = 0; c < listed->columnCount(); ++c)
                    if (listed->headerData(c, Qt::Horizontal, column_name_role).toString() == QLatin1String("text1"))
                        return listed->index(row, c).data().toString();
                return QString();
            };
            printed = printed && title_of(0) == QStringLiteral("عنوان 1") && title_of(9999) == QStringLiteral("عنوان 10000");
        }
        QTemporaryDir dir;
        int page_count = 0;
        if (listed) {
            std::unique_ptr<print_form> form = festival::entry_list_print(2, *listed, context);
            const auto doc = form->run();
            page_count = doc->page_count();
            const QString pdf_path = dir.filePath(QStringLiteral("entries.pdf"));
            printed = export_pdf(*doc, pdf_path, form->title()) && printed;
            // Some 30 rows a page: the 10,000 rows take some hundreds of pages.
            printed = printed && page_count >= 10000 / 60 && page_count <= 10000 / 10 && QFileInfo(pdf_path).size() > 0;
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
        const auto title_at = [&](qint64 serial) {
            const std::optional<store::declared_record> r = rs.load(serial);
            return r ? r->row.text(QStringLiteral("text1")) : QString();
        };
        removed = removed && !rs.load(entries) && pages_of(victim) == pages_each && pages_of(entries) == 0
            && pages_of(entries - 1) == pages_each && title_at(victim) == QStringLiteral("عنوان %1").arg(victim + 1)
            && title_at(victim - 1) == QStringLiteral("عنوان %1").arg(victim - 1)
            && title_at(entries - 1) == QStringLiteral("عنوان %1").arg(entries)
            && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_velmora WHERE company = 1")).toInt() == entries - 1
            && conn->scalar(QStringLiteral("SELECT COUNT(*) FROM pictures WHERE company = 1 AND no_sanad = 57")).toInt()
                   == (entries - 1) * pages_each;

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
        engine_under_goal("the open screen's memory", memory, "MB", 200, opened && memory_read);
    });
}
