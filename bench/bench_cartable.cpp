// The personal cartable on a cartable of 1,000,000 items over 2,000 posts,
// the user holding 5,000 unanswered, 100,000 answered and 50,000 sent
// items. The goal of each figure: the screen opens with its received list
// < 300 ms; a refresh of the received list < 100 ms; a month of answered
// items listed whole < 100 ms; the year's answered list showing its first
// rows < 300 ms; a withdrawal < 50 ms; the process's peak memory with the
// cartable open < 150 MB. The received list reads through the cartable's
// index on (company, girandeh, pasokh, date, serial), the answered and sent
// lists through those on (company, girandeh, date, serial) and
// (company, faras, date, serial).
//
//   build/bench/bench_cartable            (SQLite)
//   build/bench/bench_cartable 200000     (on 200,000 items, for a count of
//                                          instructions under valgrind)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_cartable
#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <cstdio>
#include <memory>

#include "bench/bench_figures.h"
#include "database/store/query_model.h"
#include "kit/search/search_panel.h"
#include "documents/cartable/cartable_list_model.h"
#include "secretariat/cartable/payam_form.h"
#include "documents/referral/referral_service.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/documents/cartable_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

int items = 1000000;   // or as the first argument, at least 200,000
constexpr int posts = 2000;
const QString user = QStringLiteral("کاربر 0");

// Rows 1 .. 100,000 the user answered, up to 105,000 waiting for him, up
// to 155,000 sent by him (unanswered kind 1 items with their referral
// lines); the rest between the other posts, half of them answered.
void fill(connection& conn)
{
    const QString two = QStringLiteral("CASE WHEN %1 < 10 THEN '0' ELSE '' END || CAST(%1 AS varchar(4))");
    const QString other = QStringLiteral("'کاربر ' || CAST(i % 1999 + 1 AS varchar(8))");
    // Items are stored in the order they were sent: each run of 100,000
    // serials spans the year, a month about 8,334 of them.
    const QString date = QStringLiteral("'1404/' || ") + two.arg(QStringLiteral("((i - 1) % 100000 / 8334 + 1)"))
        + QStringLiteral(" || '/' || ") + two.arg(QStringLiteral("((i - 1) % 100000 % 8334 / 288 + 1)"));
    bench::fill_generated(
        conn, QStringLiteral("Kavon_inbox"),
        QStringLiteral("serial, sanad, radif, date, return_date, girandeh, faras, person_pasokh, company, no, pasokh, pasokh2, "
                       "mozoh, olaviat, status, zaman_arja, zaman_pasokh, aghdam"),
        QStringLiteral("i, i, 0, %1, '    /  /  ', CASE WHEN i <= 105000 THEN '%2' ELSE %3 END, "
                       "CASE WHEN i > 105000 AND i <= 155000 THEN '%2' ELSE %3 END, '', 1, "
                       "CASE WHEN i > 105000 AND i <= 155000 THEN '1' ELSE CAST(i % 13 AS varchar(4)) END, "
                       "CASE WHEN i <= 100000 OR (i > 155000 AND i % 2 = 0) THEN 'انجام شد' ELSE '' END, '', 'موضوع', "
                       "'عادي', '', %1 || '  10:00:00', '', 'ارسال جهت اطلاع'")
            .arg(date, user, other),
        items);
    bench::fill_generated(conn, QStringLiteral("kavon_arja"),
                          QStringLiteral("daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, company, faras, "
                                         "olaviat, inbox, status, zaman_arja, zaman_pasokh, person_pasokh"),
                          QStringLiteral("105000 + i, 0, 'گيرنده', '1404/01/01', '    /  /  ', 'ارسال جهت اطلاع', '', 1, '%1', "
                                         "'عادي', 105000 + i, 'ارجاع شده', '', '', ''")
                              .arg(user),
                          50000);
    bench::fill_generated(conn, QStringLiteral("Kavon_adari"), QStringLiteral("company, serial, name, person_add, active"),
                          QStringLiteral("1, i % 250, 'کاربر ' || CAST(i - 1 AS varchar(8)), "
                                         "CASE WHEN i = 7 THEN '%1' ELSE '' END, 0")
                              .arg(user),
                          posts);
}

void set_dates(kit::search_panel* panel, const QString& from, const QString& to)
{
    panel->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(from);
    panel->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(to);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        items = std::max(200000, QString::fromLocal8Bit(argv[1]).toInt());
    try {
        std::shared_ptr<connection> conn(
            bench::filled_database(test::year_tables(), fill, "Kavon_inbox", items, "cartable items").release());
        login_state state;
        state.shared_connection = conn;
        state.current_company = 1;
        state.current_user_serial = 1;
        state.current_user_name = user;
        state.today_persian = QStringLiteral("1404/03/15");

        bench::reset_peak();
        const double before = bench::resident_mb();
        std::unique_ptr<payam_form> form;
        const double open_ms = bench::median_ms(5, [&](int) {
            form.reset();
            form = std::make_unique<payam_form>(state);
        });
        if (form->received_model()->rows().size() != 5000 || form->substitute_model()->rows().empty())
            throw std::runtime_error("the lists are not as filled");
        bool refreshed = true;
        const double refresh_ms = bench::median_ms(7, [&](int) {
            form->refresh_received();
            refreshed = refreshed && form->received_model()->rows().size() == 5000;
        });

        kit::search_panel* panel = form->history_panel(false);
        store::query_model* answered = form->history_model(false);
        qint64 month_rows = 0;
        const double month_ms = bench::median_ms(5, [&](int) {
            set_dates(panel, QStringLiteral("1404/03/01"), QStringLiteral("1404/03/31"));
            form->fill_history(false);
            answered->fetch_all();
            month_rows = answered->rowCount();
        });
        qint64 year_rows = 0;
        const double year_ms = bench::median_ms(5, [&](int) {
            // The whole year: an empty to-date admits undated items only.
            set_dates(panel, QStringLiteral("1404/01/01"), QStringLiteral("1404/12/30"));
            form->fill_history(false);
            year_rows = answered->total_rows();
            (void)answered->value(0, 0);
        });
        // The user answered items 1 .. 100,000, a month 8,334 of them.
        if (!refreshed || month_rows != 8334 || year_rows != 100000)
            throw std::runtime_error("the received or answered list is not as filled");
        const double peak = bench::peak_mb();

        referral_service sender(*conn, {1, 1, user, state.today_persian});
        const double withdraw_ms = bench::median_ms(7, [&](int run) {
            if (!sender.delete_sent_item(105001 + run * 1000).done)
                throw std::runtime_error("the withdrawal was refused");
        });

        const QByteArray engine = test::engine_label().toUtf8();
        std::printf("engine %s: resident before the screen %.1f MB; %lld answered items in a month, %lld in the year\n",
                    engine.constData(), before, month_rows, year_rows);
        bench::figure("cartable opens with 5,000 received items", open_ms, "ms", "<", 300, open_ms < 300);
        bench::figure("refresh of the received list", refresh_ms, "ms", "<", 100, refresh_ms < 100);
        bench::figure("a month of answered items listed", month_ms, "ms", "<", 100, month_ms < 100);
        bench::figure("the year's answered list shows its first rows", year_ms, "ms", "<", 300, year_ms < 300);
        bench::figure("withdrawal of a sent item", withdraw_ms, "ms", "<", 50, withdraw_ms < 50);
        bench::figure("peak memory with the cartable open", peak, "MB", "<", 150, peak < 150);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
