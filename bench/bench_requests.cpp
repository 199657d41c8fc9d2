// A personal request of five referral lines with one attached file, on a
// cartable of 1,000,000 items over 2,000 posts and 100,000 workflow
// requests: the leave request's whole send (checks, personnel record,
// workflow row, five referral and cartable rows, log rows, the file) in one
// transaction. The goal of its figure: under 100 ms.
//
//   build/bench/bench_requests            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_requests
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/cartable_fill.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "secretariat/cartable/requests/request_sender.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

constexpr int items = 1000000;
constexpr int posts = 2000;
constexpr int requests = 100000;
// An odd number of sends gives the median a single middle round.
constexpr int runs = 7;

void fill(connection& conn)
{
    // This comes first because the closing update needs a Kavon_adari row for the sender's post to
    // be there already; an update that matches no row changes nothing and reports no SQL error.
    bench::fill_referred_cartable(conn, {items, posts, 10, 5, true});
    bench::fill_generated(conn, QStringLiteral("kavon_auto_car"),
                          QStringLiteral("serial, date, mozoh, company, pasokh, faras, final, attach"),
                          QStringLiteral("i, '1403/01/01', 'موضوع', 1, '', 'فرستنده', 0, 'متن'"), requests);
    // auto_arja = i ties personnel request i to workflow row i of the fill above. All of them
    // belong to person 120, the one the timed form is for, so the send meets a person with 100,000
    // earlier requests.
    bench::fill_generated(conn, QStringLiteral("person_mor_request"), QStringLiteral("serial, person, company, auto_arja"),
                          QStringLiteral("i, '120', 1, i"), requests);
    // The sender's post carries his personnel code.
    conn.exec(QStringLiteral("UPDATE Kavon_adari SET person = '120' WHERE company = 1 AND name = ?"),
              {QStringLiteral("کاربر 0")});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        auto conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"),
                                    QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_carbar_control"),
                                    QStringLiteral("person_carbar_control"), QStringLiteral("person_mor_request"),
                                    QStringLiteral("data_public"), QStringLiteral("Kavon_adari"),
                                    QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad")});
        QElapsedTimer t;
        t.start();
        fill(*conn);
        // Statistics as a working installation keeps them.
        conn->sql().refresh_statistics(*conn);
        std::printf("engine: %s; filled %d items in %.1f s\n", qPrintable(test::engine_label()), items,
                    double(t.elapsed()) / 1000.0);

        // The folder and the file in it are deleted when this object goes, so it has to live until
        // the last round has been sent.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("attached.pdf"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // This is 204,800 bytes, made once before the timing; each round attaches the same file.
        file.write(QByteArray(200 * 1024, 'x'));
        // Closing writes out what QFile still buffers. The form passes only the path, so an open
        // file could be read short.
        file.close();

        store::login who;
        // The login keeps a plain pointer and conn stays the owner; conn is declared earlier and
        // so outlives the login and the sender.
        who.conn = conn.get();
        who.company = 1;
        // The name must be that of the post that fill gave the personnel code 120, and the form
        // below repeats both the name and the code.
        who.actor = {1, QStringLiteral("کاربر 0"), 1};
        who.today = QStringLiteral("1403/05/10");
        request_sender sender(who);
        request_form f;
        f.subject = QStringLiteral("مرخصي");
        f.user_name = QStringLiteral("کاربر 0");
        f.person = QStringLiteral("120");
        f.person_name = QStringLiteral("مهدي رضايي");
        f.kind_text = QStringLiteral("استحقاقي");
        f.days = QStringLiteral("2");
        f.date1 = QStringLiteral("1403/05/01");
        f.date2 = QStringLiteral("1403/05/02");
        f.paths = {path};
        // The recipients are posts 37, 74, 111, 148 and 185, different from each other and from
        // the sender.
        for (int i = 1; i <= 5; ++i) {
            referral_line l;
            l.recipient = QStringLiteral("کاربر %1").arg(i * 37);
            f.lines.push_back(l);
        }
        // Holds the last refusal of any round. One refused round is enough to suppress the figure,
        // since its time would not be that of a whole send.
        QString refusal;
        // The same form is sent in every round and earlier sends are not removed, so the tables
        // grow slightly: five cartable items a round, 35 in all against 1,000,000.
        const double ms = bench::median_ms(runs, [&](int) {
            const request_send_outcome out = sender.send(request_kind::leave, f, QStringLiteral("120"), {});
            if (!out.done)
                refusal = out.refusal;
        });
        if (!refusal.isEmpty()) {
            std::printf("refused: %s\n", qPrintable(refusal));
            return 1;
        }
        std::printf("engine: %s\n", qPrintable(test::engine_label()));
        bench::figure("request of five lines", ms, "ms", "<", 100, ms < 100);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
