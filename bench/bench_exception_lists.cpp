// The secretariat's referral receipt and its list of referrals without a
// return date over 1,000,000 finalised incoming letters registered over
// one year (3,000 a day) with 3,000,000 referral lines, three a letter:
// the last line of one letter in four has no place, and one line in two
// lacks its return date ('', NULL or the blank mask in turn). The dates
// open over the whole year (`check_date_report` 1):
//   open the referral receipt, list and show its first page, goal < 1 s;
//   open the return-date list, list and show its first page, goal < 1 s.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_figures.h"
#include "bench/sender_fill.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "secretariat/exceptions/exception_list_form.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_figure;

namespace {

constexpr int letters = 1000000;
constexpr int lines_per_letter = 3;
constexpr int rounds = 5;
constexpr int first_rows = 40;

void fill(connection& conn)
{
    bench::fill_unindexed(conn, QStringLiteral("kavon_sanad"), [&] {
        bench::fill_generated(conn, QStringLiteral("kavon_sanad"),
                              QStringLiteral("company, no_sanad, daftar_num, daftar_date, nameh_num, nameh_date, mozoh, "
                                             "peavast, faras, vahead_gir, name_gir, final"),
                              QStringLiteral("1, 1, i, %1, 'ن/' || i, %1, 'موضوع ' || (i % 500), 'يك برگ', 'P' || (i % 1000), "
                                             "'دبيرخانه', 'گيرنده ' || (i % 3000), 1")
                                  .arg(bench::rising_date_sql()),
                              letters);
    });
    // Line i belongs to letter (i - 1) / 3 + 1 as its line (i - 1) % 3 + 1.
    bench::fill_unindexed(conn, QStringLiteral("kavon_arja"), [&] {
        bench::fill_generated(
            conn, QStringLiteral("kavon_arja"),
            QStringLiteral("company, daftar_num, radif, mahal, arja_date, return_date, aghdam, olaviat"),
            QStringLiteral("1, (i - 1) / 3 + 1, (i - 1) % 3 + 1, "
                           "CASE WHEN (i - 1) % 3 = 2 AND ((i - 1) / 3) % 4 = 0 THEN '' ELSE 'محل ' || (i % 200) END, "
                           "'1403/01/01', CASE i % 6 WHEN 0 THEN '' WHEN 2 THEN NULL WHEN 4 THEN '    /  /  ' "
                           "ELSE '1403/02/01' END, 'جهت اقدام', 'عادي'"),
            letters * lines_per_letter);
    });
    conn.exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, 1)"));
    conn.exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, address, active, no_person,"
                             " seller_person, buyer_person, sayer, sex, company, char_name) "
                             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                             "SELECT 'P' || i, '1403/01/01', 'خانواده ' || i, 'نام', '', 'نشاني ' || i, 0, 1, 0, 0, 0,"
                             " '', 1, '' FROM n"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([] {
        std::shared_ptr<connection> conn = bench::filled_database(
            {QStringLiteral("kavon_sanad"), QStringLiteral("Kavon_setup"), QStringLiteral("kavon_arja"),
             QStringLiteral("file_person")},
            fill, "kavon_sanad", letters, "letters");
        login_state state;
        state.shared_connection = conn;
        state.current_company = 1;
        state.current_user_serial = 1;
        state.current_user_name = QStringLiteral("مدير");
        current_login() = state;

        bool sound = true;
        const auto show = [&](const secretariat::exception_list_decl& decl) {
            QElapsedTimer t;
            t.start();
            secretariat::exception_list_form screen(decl, current_login());
            screen.resize(1200, 700);
            screen.show();
            const qint64 opened = t.elapsed();
            const bool whole_year = screen.from_date()->date_text() == QStringLiteral("1403/01/01");
            sound = sound && whole_year && screen.calculate();
            const qint64 listed = t.elapsed();
            kit::data_grid* grid = screen.grid();
            grid->viewport()->repaint();
            const int place = screen.rows()->column_of(QStringLiteral("arja"));
            const int number = screen.rows()->column_of(QStringLiteral("nameh_num"));
            bool shown = grid->model()->rowCount() >= first_rows;
            for (int r = 0; r < first_rows && shown; ++r)
                shown = !grid->model()->index(r, place).data().toString().isEmpty()
                        && !grid->model()->index(r, number).data().toString().isEmpty();
            const qint64 painted = t.elapsed();
            if (!shown || !whole_year)
                std::printf("%s: from %s, %d rows shown\n", qPrintable(decl.form_name),
                            qPrintable(screen.from_date()->date_text()), grid->model()->rowCount());
            sound = sound && shown;
            // The row boxes take the whole count a moment after the first
            // page is on the screen.
            int counted = 0;
            QObject::connect(grid, &kit::data_grid::position_changed, grid,
                             [&](int, int count) { counted = std::max(counted, count); });
            while (counted <= grid->row_count() && t.elapsed() < painted + 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            const qint64 filled = t.elapsed();
            std::printf("%s: opened in %lld ms, listed in %lld ms, first page shown in %lld ms, "
                        "row boxes filled %lld ms later with %d rows\n",
                        qPrintable(decl.form_name), opened, listed - opened, painted - listed, filled - painted,
                        counted);
            return painted;
        };
        // Where a listing's time goes: its first page alone, and the count
        // of every row the grid's row boxes ask for.
        for (const secretariat::exception_list_decl* decl :
             {&secretariat::referral_receipts(), &secretariat::open_referrals()}) {
            secretariat::exception_filter whole;
            whole.from_date = QStringLiteral("1403/01/01");
            whole.to_date = QStringLiteral("1403/12/29");
            store::declared_query q = secretariat::exception_query(kit::store_login(current_login()), *decl, whole);
            QElapsedTimer t;
            t.start();
            q.limit(200);
            const int page = q.rows().size();
            const qint64 paged = t.elapsed();
            const qint64 count = q.count();
            std::printf("%s: first page of %d rows read in %lld ms, %lld rows counted in %lld ms\n",
                        qPrintable(decl->form_name), page, paged, count, t.elapsed() - paged);
        }
        // The time to the first page shown, median of the rounds (the wait
        // for the count after it is left out).
        const auto median_shown = [&](const secretariat::exception_list_decl& decl) {
            std::vector<qint64> times;
            for (int i = 0; i < rounds; ++i)
                times.push_back(show(decl));
            std::sort(times.begin(), times.end());
            return double(times[size_t(rounds / 2)]);
        };
        const double receipt = median_shown(secretariat::referral_receipts());
        const double open = median_shown(secretariat::open_referrals());
        if (!sound)
            std::puts("unexpected: a list did not show its first page");
        engine_figure("referral receipt over a year, first page shown", receipt / 1000.0, "s", "<", 1.0,
                      sound && receipt < 1000);
        engine_figure("return-date list over a year, first page shown", open / 1000.0, "s", "<", 1.0,
                      sound && open < 1000);
    });
}
