// A goods request of five lines, each sent to three recipients, on a year
// that holds 1,000,000 cartable items and referral rows, 50,000 goods
// requests of five lines and 20,000 items. Goal: under 100 ms.
//
//   build/bench/bench_goods_requests            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_goods_requests
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "secretariat/cartable/requests/goods_requests.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

constexpr int items = 1000000;
constexpr int requests = 50000;
constexpr int parts = 20000;
constexpr int runs = 9;

void fill(connection& conn)
{
    transaction tx(conn);
    const QString numbers = QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ");
    conn.exec(numbers.arg(items)
              + QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, faras, person_pasokh, "
                               "company, no, pasokh, pasokh2, mozoh, olaviat, status, zaman_arja, zaman_pasokh, aghdam) "
                               "SELECT x, (x - 1) / 4 + 1, (x - 1) % 4, '1403/01/01', '    /  /  ', 'کاربر ' || (x % 2000), "
                               "'فرستنده', '', 1, '20', '', '', 'موضوع', 'عادي', '', '1403/01/01  10:00:00', '', "
                               "'ارسال جهت اطلاع' FROM n"));
    conn.exec(numbers.arg(items)
              + QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, "
                               "company, faras, olaviat, inbox, status, zaman_arja, zaman_pasokh, no) "
                               "SELECT (x - 1) / 4 + 1, (x - 1) % 4, 'کاربر ' || (x % 2000), '1403/01/01', '    /  /  ', "
                               "'ارسال جهت اطلاع', '', 1, 'فرستنده', 'عادي', x, 'ارجاع شده', '', '', 20 FROM n"));
    conn.exec(numbers.arg(requests)
              + QStringLiteral("INSERT INTO stock_request (serial, serial_pish, date, attach, attach_ok, person, person_ok, "
                               "name_person, name_person_ok, batel, tayid, tayid_date, company, vahead) "
                               "SELECT x, 0, '1403/01/01', '', '', '', '', 'درخواست کننده', '', 0, 0, '    /  /  ', 1, 'اداري' FROM n"));
    conn.exec(numbers.arg(requests * 5)
              + QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, "
                               "gharar, description, company) "
                               "SELECT (x - 1) / 5 + 1, (x - 1) % 5 + 1, 'P' || (x % 20000), 1, 0, '', '', '', '', 1 FROM n"));
    conn.exec(numbers.arg(parts)
              + QStringLiteral("INSERT INTO stock_part (company, number, name, unit, active, khadamat, active_stock) "
                               "SELECT 1, 'P' || x, 'كالا ' || x, 'عدد', 1, 0, 1 FROM n"));
    for (int i = 0; i < 2000; ++i)
        conn.exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) VALUES (1, ?, ?, 0)"),
                  {i % 250, QStringLiteral("کاربر %1").arg(i)});
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        std::shared_ptr<connection> conn = test::fresh_database();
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
        if (conn->engine() == engine_kind::postgres)
            conn->exec(QStringLiteral("ANALYZE"));

        login_state state;
        state.shared_connection = conn;
        state.current_company = 1;
        state.current_user_serial = 3;
        state.current_user_name = QStringLiteral("فرستنده");
        state.today_persian = QStringLiteral("1403/05/10");
        goods_requests rules(state, false);
        goods_request request;
        request.requester = QStringLiteral("درخواست کننده");
        request.unit = QStringLiteral("اداري");
        request.subject = QStringLiteral("لوازم");
        for (int i = 0; i < 5; ++i)
            request.lines.push_back({QStringLiteral("P%1").arg(100 + i * 7), {}, QStringLiteral("2.5"), {}, {}, {}, {}});
        for (int i = 0; i < 3; ++i) {
            referral_line l;
            l.recipient = QStringLiteral("کاربر %1").arg(10 + i);
            request.referrals.push_back(l);
        }
        const double ms = bench::median_ms(runs, [&](int) {
            if (rules.check(request))
                throw std::runtime_error("the request was refused by its checks");
            const send_outcome out = rules.send(request);
            if (!out.done)
                throw std::runtime_error(out.refusal.toStdString());
        });
        const QByteArray name = QStringLiteral("goods request of five lines (%1)").arg(test::engine_label()).toUtf8();
        bench::figure(name.constData(), ms, "ms", "<", 100, ms < 100);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
