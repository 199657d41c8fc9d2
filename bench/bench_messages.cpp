// The message form's send on a cartable of 1,000,000 items over 2,000
// posts: one message with a file to 50 recipients, as one workflow document
// with 50 referral rows, cartable items and log rows. The goal of its figure: under 100 ms.
//
//   build/bench/bench_messages            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_messages
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "bench/bench_figures.h"
#include "bench/cartable_fill.h"
#include "database/connection.h"
#include "secretariat/cartable/messages/message_send.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

constexpr int items = 1000000;
constexpr int posts = 2000;
constexpr int documents = 100000;
constexpr int runs = 7;

QString post(int i) { return QStringLiteral("کاربر %1").arg(i); }

// 100,000 workflow documents of ten referral lines each, their items spread
// over 2,000 posts, most answered.
void fill(connection& conn)
{
    bench::fill_generated(conn, QStringLiteral("kavon_auto_car"),
                          QStringLiteral("serial, date, mozoh, company, pasokh, faras, final, person_save, attach"),
                          QStringLiteral("i, '1403/01/01', 'ارجاع کار', 1, '', 'فرستنده', 0, 'فرستنده', 'متن پيام'"), documents);
    bench::fill_referred_cartable(conn, {items, posts, 10, 5, true});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        auto conn = bench::filled_database(
            {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_auto_arja"),
             QStringLiteral("kavon_carbar_control"), QStringLiteral("data_public"), QStringLiteral("Kavon_adari"),
             QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad")},
            fill, "Kavon_inbox", items, "cartable items over 2,000 posts");

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(100000, 'p')) != 100000)
            throw std::runtime_error("the message file was not written");
        f.close();

        store::login who = test::store_login(*conn);
        who.actor = {1, QStringLiteral("فرستنده"), 1};
        who.today = QStringLiteral("1403/05/10");
        message_input input;
        input.text = QStringLiteral("جلسه هفتگي فردا ساعت ده برگزار ميشود");
        input.path = path;
        for (int i = 0; i < 50; ++i)
            input.recipients << post(i * 37);

        const double ms = bench::median_ms(runs, [&](int) {
            const message_outcome out = send_message(who, input);
            if (!out.done || out.serials.size() != 50)
                throw std::runtime_error(("message refused: " + out.refusal).toStdString());
        });
        const QByteArray name =
            QStringLiteral("message to 50 recipients on 1,000,000 items (%1)").arg(test::engine_label()).toUtf8();
        bench::figure(name.constData(), ms, "ms", "<", 100, ms < 100);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
