// The receipt lists over 1,000,000 letters of each of the incoming and
// outgoing kinds, the first 100,000 of each finalised (the outgoing ones
// addressed to 1,000 parties), the row boxes left blank:
//   open the incoming receipt list, list its 100,000 letters and show the
//   first rows, goal < 0.3 s;
//   the same for the outgoing list, its recipients' names and addresses
//   looked up, goal < 0.3 s.
// The count of every listed letter, which the row boxes show a moment after
// the first rows, is checked after each round and printed beside.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "secretariat/admin/receipt_list.h"
#include "secretariat/admin/receipt_list_form.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::figure;
using kavon::bench::median_ms;

namespace {

constexpr int letters = 1000000;
constexpr int finalised = 100000;   // the first ones
constexpr int parties = 1000;
constexpr int rounds = 7;
constexpr int first_rows = 30;

void fill(connection& conn)
{
    transaction tx(conn);
    for (int kind : {1, 2})
        conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, nameh_date, mozoh, peavast,"
                                 " vahead_gir, name_gir, gir, faras, final, company, no_sanad) "
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "SELECT i, '1403/01/01', 'ن/' || i, '1403/01/01', 'موضوع', 'يك برگ', 'دبيرخانه', 'مدير', "
                                 "'P' || (i % %2), 'P' || (i % %2), CASE WHEN i <= %4 THEN 1 ELSE 0 END, 1, %3 FROM n")
                      .arg(letters)
                      .arg(parties)
                      .arg(kind)
                      .arg(finalised));
    conn.exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, address, active, no_person,"
                             " seller_person, buyer_person, sayer, sex, company, char_name) "
                             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT 'P' || i, '1403/01/01', 'خانواده ' || i, 'نام', '', 'نشاني ' || i, 0, 1, 0, 0, 0,"
                             " '', 1, '' FROM n")
                  .arg(parties - 1));
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        std::shared_ptr<connection> conn = bench::filled_database(
            {QStringLiteral("kavon_sanad"), QStringLiteral("Kavon_setup"), QStringLiteral("file_person")}, fill,
            "kavon_sanad", 2 * letters, "letters");
        login_state state;
        state.shared_connection = conn;
        state.current_company = 1;
        state.current_user_serial = 1;
        state.current_user_name = QStringLiteral("مدير");
        current_login() = state;

        bool sound = true;
        std::unique_ptr<secretariat::receipt_list_form> screen;
        double counted_ms = 0;
        const auto show = [&](const secretariat::receipt_list_decl& decl) {
            screen = std::make_unique<secretariat::receipt_list_form>(decl, current_login());
            screen->resize(1200, 700);
            // The row boxes hold five digits: blank, they bound nothing.
            const bool opened = screen->from_row()->text() == QStringLiteral("1");
            screen->from_row()->clear();
            screen->to_row()->clear();
            sound = sound && screen->calculate();
            kit::data_grid* grid = screen->grid();
            if (!opened)
                std::printf("opened with first row %s\n", qPrintable(screen->from_row()->text()));
            sound = sound && opened && grid->model()->rowCount() >= first_rows;
            const int name = screen->rows()->column_of(decl.kind == secretariat::letters::letter_kind::outgoing
                                                           ? QStringLiteral("gir_name")
                                                           : QStringLiteral("name_gir"));
            for (int r = 0; r < first_rows; ++r)
                sound = sound && !grid->model()->index(r, name).data().toString().isEmpty();
        };
        // The row boxes take the count of every listed letter after the
        // first rows are shown: asked here, outside the time.
        const auto all_listed = [&](int) {
            QElapsedTimer t;
            t.start();
            const qint64 listed = screen->rows()->total_rows();
            counted_ms = std::max(counted_ms, double(t.nsecsElapsed()) / 1e6);
            if (listed != finalised)
                std::printf("%lld rows listed\n", listed);
            sound = sound && listed == finalised;
            screen.reset();
        };
        const double in = median_ms(rounds, [&](int) { show(secretariat::incoming_receipts()); }, all_listed);
        const double out = median_ms(rounds, [&](int) { show(secretariat::outgoing_receipts()); }, all_listed);
        std::printf("the count of every listed letter, taken after the first rows: at most %.0f ms\n", counted_ms);
        if (!sound)
            std::puts("unexpected: a list did not show its letters");
        figure("incoming receipt list of 100,000 letters, first rows shown", in / 1000.0, "s", "<", 0.3,
               sound && in < 300);
        figure("outgoing receipt list of 100,000 letters, first rows shown", out / 1000.0, "s", "<", 0.3,
               sound && out < 300);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
