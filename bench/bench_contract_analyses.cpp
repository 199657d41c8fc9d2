// The analyses of contracts by goods item and by subject and the
// comparison of subjects on N contracts in each of two fiscal years
// (default 100,000; the full size is 1,000,000) with three goods lines
// each over 1,000 items and 1,000 subjects: each screen's first page, a
// change of item and of subject in the current year and over both years,
// and the resident memory with the lists scrolled to their ends.
//
//   build/bench/bench_contract_analyses [contracts]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_contract_analyses [contracts]
#include <QApplication>
#include <QCheckBox>
#include <cstdio>
#include <malloc.h>

#include "bench/bench_figures.h"
#include "bench/contract_report_fill.h"
#include "contracts/reports/contract_analysis_reports.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

constexpr int subjects = 1000;
constexpr int lines_per_contract = 3;

// The lines of each item (1 .. items) in a year as the fill spreads them.
std::vector<int> item_lines(const bench::contract_report_sizes& s)
{
    std::vector<int> n(size_t(s.items) + 1, 0);
    for (int r = 1; r <= lines_per_contract * s.contracts; ++r) {
        const int c = (r - 1) / lines_per_contract + 1;
        ++n[size_t((c + r % lines_per_contract) % s.items + 1)];
    }
    return n;
}

// The contracts of each subject k (1 .. subjects) and their amounts.
struct subject_sums {
    int count = 0;
    qint64 money = 0;
};
std::vector<subject_sums> subject_totals(const bench::contract_report_sizes& s)
{
    std::vector<subject_sums> out(size_t(subjects) + 1);
    for (int i = 1; i <= s.contracts; ++i) {
        subject_sums& k = out[size_t(i % subjects + 1)];
        ++k.count;
        k.money += bench::contract_money(i);
    }
    return out;
}

void fill_year(connection& conn, const bench::contract_report_sizes& s)
{
    bench::fill_contract_register(conn, s, QStringLiteral("فروش"), subjects, lines_per_contract);
    bench::fill_contract_items(conn, s);
    bench::bulk_rows(conn, QStringLiteral("list_desc"),
                     {QStringLiteral("code"), QStringLiteral("explain"), QStringLiteral("company"), QStringLiteral("radif")},
                     subjects, [](int k) { return QVariantList{6, bench::contract_subject(k - 1, subjects), 1, k}; });
    // The analyses open on the period from the first contract date.
    bench::bulk_rows(conn, QStringLiteral("stock_setup"), {QStringLiteral("date_report"), QStringLiteral("company")}, 1,
                     [](int) { return QVariantList{1, 1}; });
    conn.sql().refresh_statistics(conn);
}

void whole_year(kit::report_screen& screen)
{
    screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/01/01"));
    screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/30"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    return bench::run_benchmark([&] {
        const bench::contract_report_sizes s(n);
        test::contract_report_years fiscal;
        fiscal.open(test::contract_report_tables({QStringLiteral("list_desc"), QStringLiteral("list_group"),
                                                  QStringLiteral("tables_status")}));
        bench::made_databases().push_back(fiscal.current->params());
        bench::made_databases().push_back(fiscal.older->params());
        QElapsedTimer filled;
        filled.start();
        fill_year(*fiscal.current, s);
        fill_year(*fiscal.older, s);   // the same contracts carried into the next year
        // Each year's contracts and lines read through once, as a server
        // working in a year holds it in memory: the changes time the
        // screens' reads, not a disk whose cache the machine's other work
        // keeps taking back.
        for (connection* year : {fiscal.current.get(), fiscal.older.get()})
            for (const char* warm : {"SELECT SUM(LENGTH(situation)) FROM gharar_sanad",
                                     "SELECT COUNT(*) FROM gharar_sanad WHERE company = 1 AND serial > 0",
                                     "SELECT SUM(fee) FROM gharar_sanad_part WHERE company = 1 AND part > ''"})
                year->scalar(QString::fromLatin1(warm));
        fiscal.older.reset();
        std::printf("engine %s: %d contracts and %d goods lines in each of two years, %d items, %d subjects, filled in %.1f s\n",
                    qPrintable(test::engine_label()), n, lines_per_contract * n, s.items, subjects,
                    double(filled.elapsed()) / 1000.0);
        current_login() = test::admin_session(fiscal.current, 1, 1);
        bool sound = true;
        QStringList wrong;
        const auto right = [&](bool ok, const char* what) {
            if (!ok && !wrong.contains(QLatin1String(what)))
                wrong << QLatin1String(what);
            return ok;
        };
        test::dialogue_recorder said;   // a refusal would wait for an answer
        said.start();
        const QStringList years{fiscal.older_year, fiscal.current_year};
        const auto with_years = [&](const kit::report_decl& shared) {
            kit::report_decl d = shared;
            d.year_list = [years](login_state&) { return years; };
            return d;
        };
        const QString sum_fee = QStringLiteral("sum_fee");

        // The goods analysis: the items listed and the first one's contracts
        // of this year (its lines carry no price: the total is 0).
        const kit::report_decl goods = with_years(contracts::goods_analysis_report());
        const size_t first_item = 1;   // "I1" comes first by code
        const std::vector<int> lines_of = item_lines(s);
        const double goods_open = bench::median_ms(5, [&](int) {
            kit::report_screen screen(goods, current_login());
            sound = right(screen.grid()->row_count() > 0
                              && screen.detail_grid(QStringLiteral("SSDBGrid2"))->row_count() == lines_of[first_item]
                              && screen.total_text(sum_fee) == QLatin1String("0"),
                          "goods analysis opens on its first item")
                    && sound;
        });
        kit::report_screen goods_screen(goods, current_login());
        whole_year(goods_screen);
        kit::data_grid* items = goods_screen.grid();
        sound = right(goods_screen.rows()->total_rows() == s.items, "every item on a line listed") && sound;
        kit::data_grid* item_contracts = goods_screen.detail_grid(QStringLiteral("SSDBGrid2"));
        // A row of the first page, its item read off the grid.
        const auto item_change = [&](int round, int years_read) {
            const int r = 3 + round * 19;
            if (!right(r < items->row_count(), "item listed"))
                return false;
            const QString number = items->model()->index(r, items->column_of_field(QStringLiteral("number"))).data().toString();
            items->setCurrentIndex(items->model()->index(r, 0));
            return right(item_contracts->row_count() == years_read * lines_of[size_t(number.mid(1).toInt())],
                         "an item's contracts");
        };
        const double item_this_year = bench::median_ms(9, [&](int round) { sound = item_change(round, 1) && sound; });
        goods_screen.panel()->box_as<QCheckBox>(QStringLiteral("last_year"))->click();
        const double item_both_years = bench::median_ms(9, [&](int round) { sound = item_change(round, 2) && sound; });

        // The subject analysis: the subjects listed and the first one's
        // contracts ("موضوع 1" first by its text).
        const kit::report_decl by_subject = with_years(contracts::subject_analysis_report());
        const std::vector<subject_sums> subject_of = subject_totals(s);
        const subject_sums first_subject = subject_of[1];
        const double subject_open = bench::median_ms(5, [&](int) {
            kit::report_screen screen(by_subject, current_login());
            sound = right(screen.grid()->row_count() > 0
                              && screen.detail_grid(QStringLiteral("SSDBGrid2"))->row_count() == first_subject.count
                              && screen.total_text(sum_fee) == kit::report_text(kit::report_shows::amount, first_subject.money),
                          "subject analysis opens on its first subject")
                    && sound;
        });

        kit::report_screen subject_screen(by_subject, current_login());
        whole_year(subject_screen);
        kit::data_grid* subject_list = subject_screen.grid();
        kit::data_grid* subject_contracts = subject_screen.detail_grid(QStringLiteral("SSDBGrid2"));
        // A subject of the first page, its number read off the grid.
        const auto subject_change = [&](int round, int years_read) {
            const int r = 3 + round * 19;
            if (!right(r < subject_list->row_count(), "subject listed"))
                return false;
            const QString text =
                subject_list->model()->index(r, subject_list->column_of_field(QStringLiteral("explain"))).data().toString();
            subject_list->setCurrentIndex(subject_list->model()->index(r, 0));
            const int k = text.section(QLatin1Char(' '), -1).toInt();
            if (!right(k >= 1 && k <= subjects, "a listed subject"))
                return false;
            const subject_sums& of = subject_of[size_t(k)];
            return right(subject_contracts->row_count() == years_read * of.count
                             && subject_screen.total_text(sum_fee)
                                    == kit::report_text(kit::report_shows::amount, years_read * of.money),
                         "a subject's contracts");
        };
        const double subject_this_year = bench::median_ms(9, [&](int round) { sound = subject_change(round, 1) && sound; });
        subject_screen.panel()->box_as<QCheckBox>(QStringLiteral("last_year"))->click();
        const double subject_both_years = bench::median_ms(9, [&](int round) { sound = subject_change(round, 2) && sound; });

        // The comparison over the whole year: every subject counted and summed.
        const kit::report_decl comparison = contracts::subject_comparison_report();
        const double comparison_open = bench::median_ms(5, [&](int) {
            kit::report_screen screen(comparison, current_login());
            whole_year(screen);
            const bool ran = screen.calculate();
            kit::data_grid* grid = screen.grid();
            sound = right(ran && grid->row_count() > 0
                              && grid->model()->index(0, grid->column_of_field(QStringLiteral("quantity"))).data().toString()
                                     == kit::report_text(kit::report_shows::quantity, first_subject.count)
                              && grid->model()->index(0, grid->column_of_field(QStringLiteral("money"))).data().toString()
                                     == kit::report_text(kit::report_shows::amount, first_subject.money),
                          "comparison of every subject")
                    && sound;
        });

        // Scrolled to the ends: the comparison, the items and an item's
        // contracts, from what the process holds once the fill's memory
        // went back.
        malloc_trim(0);
        const double before = bench::resident_mb();
        bench::reset_peak();
        kit::report_screen compared(comparison, current_login());
        whole_year(compared);
        sound = right(compared.calculate() && compared.rows()->total_rows() == subjects, "every subject compared") && sound;
        for (kit::data_grid* grid : {compared.grid(), items, item_contracts}) {
            grid->setCurrentIndex(grid->model()->index(grid->row_count() - 1, 0));
            grid->scrollToBottom();
            QCoreApplication::processEvents();
        }
        const double peak = bench::peak_mb();
        std::printf("resident before the lists: %.1f MB\n", before);

        said.stop();
        sound = right(said.shown.isEmpty(), "no message") && sound;
        if (!sound)
            std::printf("an analysis gave a wrong answer: %s\n", qPrintable(wrong.join(QStringLiteral("; "))));
        bench::engine_under_goal("goods analysis first page", goods_open, "ms", 300, sound);
        bench::engine_under_goal("item change, current year", item_this_year, "ms", 50, sound);
        bench::engine_under_goal("item change, both years by date", item_both_years, "ms", 50, sound);
        bench::engine_under_goal("subject analysis first page", subject_open, "ms", 300, sound);
        bench::engine_under_goal("subject change, current year", subject_this_year, "ms", 50, sound);
        bench::engine_under_goal("subject change, both years by date", subject_both_years, "ms", 50, sound);
        bench::engine_under_goal("subject comparison first page", comparison_open, "ms", 300, sound);
        bench::engine_under_goal("lists scrolled to the end, peak memory", peak, "MB", 200, sound);
        current_login() = login_state();   // the database's last connection goes before it is dropped
    });
}
