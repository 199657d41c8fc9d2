// 1,000 messages sent by the second modem method through a scripted modem
// on a pseudo terminal, each logged. The figure is the sending thread's
// processor time (the modem's own thread and the line's delays are not
// ours). The figure line ends with its goal: under 5 s. KAVON_TEST_ENGINE=sqlite|pg.
#include <QApplication>
#include <ctime>

#include "bench/bench_figures.h"
#include "sending/sms_modem.h"
#include "sending/sms_send.h"
#include "tests/sending/fake_modem.h"
#include "tests/support/store_login.h"

using namespace kavon;

namespace {

double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto conn = test::fresh_database();
    test::create_tables(*conn, {QStringLiteral("SMS_carbar_control")});

    std::vector<sms::row> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back({i % 2 ? QStringLiteral("پيام آزمايشي شماره %1 براي مشتريان گرامي").arg(i)
                              : QStringLiteral("Test message number %1 for our customers").arg(i),
                        QStringLiteral("0912%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("مشتري %1").arg(i)});

    test::fake_modem fake;
    sms::modem device;
    if (device.open(fake.device()) <= 0) {
        std::printf("the pseudo terminal did not open\n");
        return 1;
    }
    sms::send_setup setup;
    setup.who = test::store_login(*conn);
    setup.device = &device;

    const double started = thread_seconds();
    const auto out = sms::send_messages(sms::method::modem, rows, setup);
    const double used = thread_seconds() - started;
    const int logged = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM SMS_carbar_control")).toInt();
    if (out.failed || logged != 1000 || fake.messages() != 1000) {
        std::printf("the send failed: %s (%d logged, %d taken)\n", qPrintable(out.reason), logged, fake.messages());
        return 1;
    }
    const QByteArray name = "1,000 SMS through the modem, our processor time (" + test::engine_label().toLatin1() + ")";
    bench::figure(name.constData(), used, "s", "<", 5, used < 5);
    return 0;
}
