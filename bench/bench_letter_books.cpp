// The automation's incoming letter book over 1,000,000 finalised letters of
// one year with 3,000,000 referral lines, on its own screen (offscreen) as
// a user works it:
//   - the whole year computed: the first page shown, goal < 300 ms;
//   - the list scrolled to its end: the memory the process holds, goal
//     < 150 MB, and what walking it end to end added once every key was
//     read (flat), goal < 20 MB;
//   - each filter alone, from "محاسبه" to the first page shown, < 300 ms
//     (the row count the grid asks for after that is printed beside);
//   - the lower grid of the current letter's lines on a row change, < 30 ms.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set):
//   QT_QPA_PLATFORM=offscreen build/bench/bench_letter_books [letters=1000000]
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "bench/bench_figures.h"
#include "bench/letter_book_fill.h"
#include "bench/letter_fill.h"
#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "secretariat/books/letter_books.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"

using namespace kavon;

namespace {

int letters = 1000000;

// Puts a value into a box as the user does: a date, a tick ("1"), a text,
// a party chosen by its code ("code:P1"), a list entry.
bool put(kit::book_screen& screen, const QString& box, const QString& value)
{
    QWidget* w = screen.panel()->box(box);
    if (auto* date = qobject_cast<persian_date_edit*>(w)) {
        date->set_date_text(value);
        return true;
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(value == QLatin1String("1"));
        return true;
    }
    if (auto* line = qobject_cast<QLineEdit*>(w); line && !qobject_cast<QComboBox*>(w->parentWidget())) {
        line->setText(value);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (value.startsWith(QLatin1String("code:"))) {
            // "code:P1|name": the name typed narrows the list to read.
            const QString code = value.mid(5).section(u'|', 0, 0);
            combo->setEditText(value.section(u'|', 1));
            combo->showPopup();
            combo->hidePopup();
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemData(i).toString() == code) {
                    combo->setCurrentIndex(i);
                    return true;
                }
            return false;
        }
        combo->setEditText(value);
        return true;
    }
    return false;
}

// The milliseconds the last compute's row count took: the grid asks for it
// once the first page is on the screen.
double last_count_ms = 0;

// "محاسبه" and the first page painted; then the row count the row boxes
// show, timed apart.
double compute(kit::book_screen& screen)
{
    QElapsedTimer t;
    t.start();
    if (!screen.calculate())
        throw std::runtime_error("the book refused its boxes");
    QApplication::sendPostedEvents();
    screen.grid()->viewport()->repaint();
    const double first_page = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    (void)screen.rows()->total_rows();
    last_count_ms = double(t.nsecsElapsed()) / 1e6;
    QApplication::processEvents();
    return first_page;
}

struct filter_case {
    const char* name;
    QStringList boxes;   // box, value; box, value ...
};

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
        std::unique_ptr<QWidget> made(form_registry::instance().create(QStringLiteral("kavon_auto_book_in")));
        auto* screen = qobject_cast<kit::book_screen*>(made.get());
        if (!screen)
            throw std::runtime_error("the incoming book did not open");
        screen->resize(1200, 700);
        screen->show();
        screen->tabs()->setCurrentIndex(1);
        QApplication::processEvents();

        // The whole year, computed on the emptied list as after opening.
        const double opened_mb = bench::resident_mb();
        std::vector<double> whole, whole_count;
        for (int round = 0; round < 3; ++round) {
            screen->clear();
            QApplication::processEvents();
            whole.push_back(compute(*screen));
            whole_count.push_back(last_count_ms);
        }
        std::sort(whole.begin(), whole.end());
        std::sort(whole_count.begin(), whole_count.end());
        const double first_page_mb = bench::resident_mb();
        if (screen->rows()->total_rows() != letters)
            throw std::runtime_error("the whole year is not listed");
        bench::reset_peak();
        // Dragged to the end of the list until every letter is there, then
        // walked end to end in a hundred jumps and to the last row: what
        // the walk adds to the keys read stays flat.
        kit::data_grid* grid = screen->grid();
        while (screen->rows()->canFetchMore()) {
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            QApplication::processEvents();
        }
        const int rows = screen->rows()->rowCount();
        if (rows != letters)
            throw std::runtime_error("the list did not reach its end");
        const double keys_mb = bench::resident_mb();
        for (int step = 1; step <= 100; ++step) {
            grid->scrollTo(grid->model()->index(int(qint64(rows - 1) * step / 100), 0));
            QApplication::processEvents();
        }
        grid->scrollToBottom();
        QApplication::processEvents();
        const double peak = bench::peak_mb(), end_mb = bench::resident_mb();
        std::printf("engine %s: %d letters listed; %.1f MB before computing, %.1f MB with the first page, %.1f MB "
                    "with every key read, %.1f MB at the end; the whole year counted in %.1f ms after its first page\n",
                    qPrintable(test::engine_label()), rows, opened_mb, first_page_mb, keys_mb, end_mb, whole_count[1]);

        // Each filter alone.
        const std::vector<filter_case> cases{
            {"register rows from", {"mdaftar_num1", QString::number(letters - letters / 100)}},
            {"register dates", {"mdaftar_date1", "1403/06/01", "mdaftar_date2", "1403/06/28"}},
            {"letter number", {"mnameh_num1", "ن/77777"}},
            {"letter dates", {"mnameh_date1", "1403/06/10", "mnameh_date2", "1403/06/12"}},
            {"enclosures", {"mpeavast1", "دو برگ"}},
            {"sender", {"faras_list1", "code:P1234|خانواده 1234"}},
            {"recipient name", {"gir_list1", "گيرنده 123"}},
            {"receiving unit", {"mvahead_gir1", "واحد 7"}},
            {"subject", {"mmozoh1", "موضوع 4321"}},
            {"reference number", {"mataf_num1", "ع4321"}},
            {"reference date", {"mataf_date1", "1403/07/05"}},
            {"follow-up number", {"mpayro_num1", "پ4321"}},
            {"follow-up date", {"mpayro_date1", "1403/08/05"}},
            {"dispatch kind", {"mmorsal1", "مرسله 2"}},
            {"letter kind", {"mnameh1", "نوع 3"}},
            {"class", {"mtabag1", "طبقه 1"}},
            {"priority", {"molaviat1", "الويت 2"}},
            {"centre", {"center_list1", "code:C17|مركز 17"}},
            {"project", {"projeh_list1", "code:J170|پروژه 170"}},
            {"archive dates", {"mbaygan_date1", "1403/09/01", "mbaygan_date2", "1403/09/28"}},
            {"archive place", {"mbaygan_place1", "قفسه 9"}},
            {"remarks", {"mattach1", "نامه 77777"}},
            {"archived", {"only_baygan", "1"}},
            {"not archived", {"not_only_baygan", "1"}},
            {"void", {"mbatel1", "1"}},
            {"not void", {"mun_batel1", "1"}},
            {"not answered", {"mun_pasokh1", "1"}},
        };
        struct result {
            const char* name;
            double ms;
            int found;
            double count_ms;
        };
        std::vector<result> results;
        for (const filter_case& c : cases) {
            std::vector<double> times;
            std::vector<double> counts;
            int found = 0;
            for (int round = 0; round < 3; ++round) {
                screen->clear();
                for (int i = 0; i + 1 < c.boxes.size(); i += 2)
                    if (!put(*screen, c.boxes[i], c.boxes[i + 1]))
                        throw std::runtime_error("a box did not take its value: " + c.boxes[i].toStdString());
                times.push_back(compute(*screen));
                counts.push_back(last_count_ms);
                found = int(screen->rows()->total_rows());
            }
            std::sort(times.begin(), times.end());
            std::sort(counts.begin(), counts.end());
            if (found == 0)
                throw std::runtime_error(std::string("a filter found nothing: ") + c.name);
            results.push_back({c.name, times[1], found, counts[1]});
        }

        // The lower grid: the whole year listed, a hundred row changes.
        screen->clear();
        compute(*screen);
        auto* lines = qobject_cast<QStandardItemModel*>(screen->lines_grid()->source());
        const int changes = 100;
        // The rows stepped over are listed, as after scrolling down to them.
        while (screen->rows()->rowCount() <= changes * 37 && screen->rows()->canFetchMore())
            screen->rows()->fetchMore();
        QElapsedTimer t;
        t.start();
        for (int r = 1; r <= changes; ++r) {
            grid->setCurrentIndex(grid->model()->index(r * 37, 0));
            QApplication::processEvents();
            if (lines->rowCount() != 3)
                throw std::runtime_error("the lower grid lost the lines");
        }
        const double per_change = double(t.nsecsElapsed()) / 1e6 / changes;

        bench::engine_figure("whole year, first page shown", whole[1], "ms", "<", 300, whole[1] < 300);
        bench::engine_figure("whole year scrolled to the end, peak memory", peak, "MB", "<", 150, peak < 150);
        bench::engine_figure("whole year scrolled to the end, memory added", end_mb - keys_mb, "MB", "<", 20,
                             end_mb - keys_mb < 20);
        for (const result& r : results) {
            std::printf("%s: %d letters, counted in %.1f ms after the first page\n", r.name, r.found, r.count_ms);
            const QByteArray name = QStringLiteral("filter %1 alone, first page shown").arg(QLatin1String(r.name)).toUtf8();
            bench::engine_figure(name.constData(), r.ms, "ms", "<", 300, r.ms < 300);
        }
        bench::engine_figure("lower grid, per row change", per_change, "ms", "<", 30, per_change < 30);
        made.reset();
    });
}
