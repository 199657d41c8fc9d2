// The message form's send on a cartable of 1,000,000 items over 2,000
// posts, each post a user of the company: one message with a file to 50
// recipients, as one workflow document with 50 referral rows, cartable
// items, its file and log rows, each send checked against what it wrote.
// The goal of its figure: under 100 ms.
//
//   build/bench/bench_messages            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_messages
// A first argument sets another number of cartable items (at least
// 20,000) for a quicker trial.
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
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

int items = 1000000;
constexpr int posts = 2000;
constexpr int runs = 7;

QString post(int i) { return QStringLiteral("کاربر %1").arg(i); }

// Workflow documents of ten referral lines each (100,000 for 1,000,000
// items), their items spread over 2,000 posts, most answered; each post's
// user active in the company, as the message form offers its recipients.
void fill(connection& conn)
{
    bench::fill_generated(conn, QStringLiteral("kavon_auto_car"),
                          QStringLiteral("serial, date, mozoh, company, pasokh, faras, final, person_save, attach"),
                          QStringLiteral("i, '1403/01/01', 'ارجاع کار', 1, '', 'فرستنده', 0, 'فرستنده', 'متن پيام'"),
                          items / 10);
    bench::fill_referred_cartable(conn, {items, posts, 10, 5, true});
    bench::fill_generated(conn, QStringLiteral("carbar"),
                          QStringLiteral("serial, active, company, name, radif, attach, computer_name"),
                          QStringLiteral("i, 0, 1, 'کاربر ' || (i - 1), i, '', 'pc' || i"), posts);
}

qint64 count(connection& conn, const QString& sql, const QVariantList& params = {})
{
    return conn.scalar(sql, params).toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        items = std::max(20000, QByteArray(argv[1]).toInt());
    return bench::run_benchmark([] {
        auto conn = bench::filled_database(
            {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_auto_arja"),
             QStringLiteral("kavon_carbar_control"), QStringLiteral("data_public"), QStringLiteral("Kavon_adari"),
             QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"), QStringLiteral("carbar")},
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

        // What each send wrote, checked outside its time: its document, one
        // referral line and one waiting cartable item for each recipient in
        // the grid's order, its file, and a log row for the document and one
        // for each line.
        message_outcome out;
        const qint64 documents_before = count(*conn, QStringLiteral("SELECT COUNT(*) FROM kavon_auto_car"));
        const qint64 items_before = count(*conn, QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox"));
        qint64 logs_before = count(*conn, QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control"));
        const auto check = [&](int round) {
            if (!out.done || out.serials.size() != 50)
                throw std::runtime_error(("message refused: " + out.refusal).toStdString());
            const QVariantList key{out.number};
            const auto lines = conn->rows(
                QStringLiteral("SELECT a.radif, a.mahal, i.serial, i.girandeh, i.sanad FROM kavon_auto_arja a "
                               "JOIN Kavon_inbox i ON i.company = a.company AND i.serial = a.inbox "
                               "WHERE a.company = 1 AND a.daftar_num = ? AND a.no = 5 ORDER BY a.radif"),
                key);
            bool lines_sound = lines.size() == 50;
            for (size_t i = 0; lines_sound && i < lines.size(); ++i) {
                const QVariantList& r = lines[i];
                lines_sound = r.at(0).toInt() == int(i) && r.at(1).toString() == post(int(i) * 37) &&
                              r.at(2).toLongLong() == out.serials[i] && r.at(3).toString() == post(int(i) * 37) &&
                              r.at(4).toLongLong() == out.number;
            }
            const qint64 logs = count(*conn, QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control"));
            const bool sound =
                lines_sound && out.number == documents_before + round + 1 &&
                count(*conn, QStringLiteral("SELECT COUNT(*) FROM kavon_auto_car WHERE company = 1 AND serial = ? "
                                            "AND faras = 'فرستنده'"),
                      key) == 1 &&
                count(*conn, QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")) == items_before + 50 * (round + 1) &&
                count(*conn, QStringLiteral("SELECT COUNT(*) FROM data_public WHERE company = 1 AND sanad = ?"), key) ==
                    1 &&
                logs == logs_before + 51;
            logs_before = logs;
            if (!sound)
                throw std::runtime_error(QStringLiteral("send %1 (document %2) wrote other rows than its 50 lines, "
                                                        "items, file and log rows")
                                             .arg(round + 1)
                                             .arg(out.number)
                                             .toStdString());
        };
        const double ms = bench::median_ms(runs, [&](int) { out = send_message(who, input); }, check);
        const QByteArray name = QStringLiteral("message to 50 recipients on %1 items (%2)")
                                    .arg(QLocale(QLocale::English).toString(items), test::engine_label())
                                    .toUtf8();
        bench::figure(name.constData(), ms, "ms", "<", 100, ms < 100);
    });
}
