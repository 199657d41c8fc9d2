// The answer of a referred workflow request from its item view, on a
// cartable of 1,000,000 items over 2,000 posts and 100,000 requests: the
// answer onto its line and item, the reply, 20 lines referred on, a 1 MB
// voice and a note, the log rows, in one transaction. The goal of its
// figure: under 100 ms.
//
//   build/bench/bench_item_answer            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_item_answer
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

#include "bench/bench_figures.h"
#include "bench/cartable_fill.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "documents/referral/referral_service.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

namespace {

constexpr int items = 1000000;
constexpr int posts = 2000;
constexpr int requests = 100000;
constexpr int runs = 7;

QString post(int n) { return QStringLiteral("کاربر %1").arg(n); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        auto conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"),
                                    QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_carbar_control"),
                                    QStringLiteral("Data_wav"), QStringLiteral("Data_sign"), QStringLiteral("data_public"),
                                    QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
                                    QStringLiteral("Kavon_adari_sanad")});
        QElapsedTimer t;
        t.start();
        bench::fill_referred_cartable(*conn, {items, posts, 10, 5, true});
        bench::fill_generated(*conn, QStringLiteral("kavon_auto_car"),
                              QStringLiteral("serial, date, mozoh, company, pasokh, faras, final, batel, attach"),
                              QStringLiteral("i, '1403/01/01', 'موضوع', 1, '', 'فرستنده', 0, 0, 'متن درخواست'"), requests);
        std::printf("engine: %s; filled %d items in %.1f s\n", qPrintable(test::engine_label()), items,
                    double(t.elapsed()) / 1000.0);
        // Statistics as a working installation keeps them (both engines).
        conn->sql().refresh_statistics(*conn);

        const QByteArray voice(1024 * 1024, 'v');
        const QByteArray note(64 * 1024, 'n');
        const double ms = bench::median_ms(runs, [&](int run) {
            // An item still waiting (every twentieth) in the middle of the
            // cartable, answered by its post.
            const qint64 serial = 500000 + 20 * (run + 1);
            referral_service service(*conn, {1, 9, post(int(serial % posts)), QStringLiteral("1403/05/10")});
            answer_request a;
            a.serial = serial;
            a.answer = QStringLiteral("انجام شد");
            for (int i = 1; i <= 20; ++i) {
                referral_line l;
                l.recipient = post(100 + i);
                l.action = QStringLiteral("جهت اقدام");
                a.re_referrals.push_back(l);
            }
            a.voice = voice;
            a.note = note;
            const referral_outcome out = service.answer(a);
            if (!out.done || out.serials.size() != 20)
                throw std::runtime_error(("answer refused: " + out.refusal).toStdString());
        });
        const QByteArray name = QStringLiteral("answer with 20 re-referrals, a 1 MB voice and a note (%1)")
                                    .arg(test::engine_label())
                                    .toUtf8();
        bench::figure(name.constData(), ms, "ms", "<", 100, ms < 100);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
