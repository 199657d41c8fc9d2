// One e-mail to 500 recipients with a 20 MB attachment, handed to a mail
// server on the loopback address, and its row in the company's mail log:
// the time of the whole send and how much the process's resident memory
// grew meanwhile (the attachment is streamed, never held encoded). Run by
// hand, on SQLite and with KAVON_TEST_ENGINE=pg on PostgreSQL:
//   build/bench/bench_mail [recipients=500] [megabytes=20]
// Each figure ends its line with its goal: the send under 2000 ms, the growth
// under 100 MB.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/data_root.h"
#include "sending/mail_log.h"
#include "sending/mail_send.h"
#include "tests/sending/loopback_smtp.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int recipients = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int megabytes = argc > 2 ? QByteArray(argv[2]).toInt() : 20;
    data_root::set(test::temp_data_root());
    auto conn = test::fresh_database();
    test::create_tables(*conn, {QStringLiteral("mail_carbar_control"), QStringLiteral("carbar_control")});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("پيوست بزرگ.bin"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, '\0');
        QRandomGenerator rng(33);
        for (int m = 0; m < megabytes; ++m) {
            rng.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            f.write(block);
        }
    }

    mail::mail_request request;
    for (int i = 0; i < recipients; ++i)
        request.list.push_back({QStringLiteral("person%1@example.test").arg(i), QStringLiteral("شخص شماره %1").arg(i)});
    request.subject = QStringLiteral("خبرنامه ماهانه");
    request.body = QStringLiteral("سلام\nخبرنامه اين ماه پيوست است.");
    request.attachments[0] = {path, QStringLiteral("پيوست بزرگ.bin")};

    test::smtp_script script;
    script.keep_data = false;
    test::loopback_smtp server(script);
    const mail::mail_account account{QStringLiteral("دبيرخانه"), QStringLiteral("office@example.test"),
                                     QStringLiteral("office"), QStringLiteral("secret"), QStringLiteral("127.0.0.1"),
                                     QString::number(server.port()), false};
    const store::login who = test::store_login(*conn);

    bench::reset_peak();
    const double before = bench::resident_mb();
    QElapsedTimer t;
    t.start();
    const mail::send_result result = mail::send_mail(who, account, request);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const double growth = bench::peak_mb() - before;

    const auto sessions = server.sessions();
    const auto logged = mail::list_mail_log(*conn, who.company, mail::mail_log_view::sent);
    if (!result.sent || sessions.size() != 1 || sessions[0].rcpt.size() != recipients || !sessions[0].delivered
        || logged.size() != 1) {
        std::printf("the send failed: %s\n", qPrintable(result.detail));
        return 1;
    }
    std::printf("engine %s: %d recipients, %d MB attachment, %.1f MB handed over\n", qPrintable(test::engine_label()),
                recipients, megabytes, double(sessions[0].data_bytes) / 1e6);
    bench::figure("e-mail send with its log row", ms, "ms", "<", 2000, ms < 2000);
    bench::figure("peak resident memory growth", growth, "MB", "<", 100, growth < 100);
    return 0;
}
