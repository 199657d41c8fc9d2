// A goods request of five lines, each sent to three recipients, on a year
// that holds 1,000,000 cartable items and referral rows, 50,000 goods
// requests of five lines and 20,000 items. The goal of its figure: under 100 ms.
//
//   build/bench/bench_goods_requests            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_goods_requests
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/cartable_fill.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "secretariat/cartable/requests/goods_requests.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

constexpr int items = 1000000;
constexpr int requests = 50000;
// The line rows in fill() take their part as i % 20000, with the number written out in the SQL
// text, so this count and that literal have to change together.
constexpr int parts = 20000;
constexpr int runs = 9;

void fill(connection& conn)
{
    bench::fill_referred_cartable(conn, {items, 2000, 4, 20, false});
    bench::fill_generated(conn, QStringLiteral("stock_request"),
                          QStringLiteral("serial, serial_pish, date, attach, attach_ok, person, person_ok, name_person, "
                                         "name_person_ok, batel, tayid, tayid_date, company, vahead"),
                          QStringLiteral("i, 0, '1403/01/01', '', '', '', '', 'درخواست کننده', '', 0, 0, '    /  /  ', 1, 'اداري'"),
                          requests);
    // Both columns come from one running number, by integer division and remainder: i = 7 gives (7
    // - 1) / 5 + 1 = 2 and (7 - 1) % 5 + 1 = 2, the second line of request 2. The row count has to
    // stay five times the requests, or the last requests would lack lines.
    bench::fill_generated(conn, QStringLiteral("stock_request_radif"),
                          QStringLiteral("serial, radif, part, quantity, quantity_ok, center, projeh, gharar, description, company"),
                          QStringLiteral("(i - 1) / 5 + 1, (i - 1) % 5 + 1, 'P' || (i % 20000), 1, 0, '', '', '', '', 1"),
                          requests * 5);
    // The codes are built as 'P' and the number, the same form the request rows above and the
    // timed request in main() use.
    bench::fill_generated(conn, QStringLiteral("stock_part"),
                          QStringLiteral("company, number, name, unit, active, khadamat, active_stock"),
                          QStringLiteral("1, 'P' || i, 'كالا ' || i, 'عدد', 1, 0, 1"), parts);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A failed fill and a refused request both leave through an exception, which ends in one
    // printed message and exit code 1.
    try {
        std::shared_ptr<connection> conn = test::fresh_database();
        // The tables have to exist before fill() runs, since it inserts into several of them.
        test::create_tables(*conn, {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"),
                                    QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari"),
                                    QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),
                                    QStringLiteral("stock_request"), QStringLiteral("stock_request_radif"),
                                    QStringLiteral("stock_setup"), QStringLiteral("stock_sanad_save"),
                                    QStringLiteral("stock_carbar_control"), QStringLiteral("stock_part"),
                                    QStringLiteral("gharar_sanad"), QStringLiteral("tables_status"), QStringLiteral("data_public"),
                                    QStringLiteral("carbar_control")});
        QElapsedTimer t;
        t.start();
        fill(*conn);
        std::printf("engine %s: %d cartable items, %d goods requests stored in %lld ms\n", qPrintable(test::engine_label()),
                    items, requests, t.elapsed());
        // Statistics as a working installation keeps them (both engines).
        conn->sql().refresh_statistics(*conn);

        login_state state;
        // The session shares the connection that was just filled, so the timed request meets the
        // large tables and not an empty database.
        state.shared_connection = conn;
        state.current_company = 1;
        state.current_user_serial = 3;
        state.current_user_name = QStringLiteral("فرستنده");
        state.today_persian = QStringLiteral("1403/05/10");
        goods_requests rules(state, false);
        // Built once, outside the timing, and sent unchanged by each run, so the figure covers
        // checking and storing but not the making of the request.
        goods_request request;
        request.requester = QStringLiteral("درخواست کننده");
        request.unit = QStringLiteral("اداري");
        request.subject = QStringLiteral("لوازم");
        // Gives the codes P100, P107, P114, P121 and P128, five different parts that fill() has
        // stored. The quantity is passed as text and has a fraction.
        for (int i = 0; i < 5; ++i)
            request.lines.push_back({QStringLiteral("P%1").arg(100 + i * 7), {}, QStringLiteral("2.5"), {}, {}, {}, {}});
        for (int i = 0; i < 3; ++i) {
            referral_line l;
            l.recipient = QStringLiteral("کاربر %1").arg(10 + i);
            request.referrals.push_back(l);
        }
        // The checks are timed together with the sending. Either refusal throws, because a run
        // that stored nothing would otherwise count as a fast one.
        const double ms = bench::median_ms(runs, [&](int) {
            if (rules.check(request))
                throw std::runtime_error("the request was refused by its checks");
            const send_outcome out = rules.send(request);
            if (!out.done)
                throw std::runtime_error(out.refusal.toStdString());
        });
        // Held in a named variable so that the UTF-8 bytes stay alive while figure() reads them
        // through constData().
        const QByteArray name = QStringLiteral("goods request of five lines (%1)").arg(test::engine_label()).toUtf8();
        // The comparison is strict, so a median of exactly 100 ms misses the goal.
        bench::figure(name.constData(), ms, "ms", "<", 100, ms < 100);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
