// A drafted letter's body of 5 MB changed in the desktop's editor (a
// stand-in) and stored with the answer, on a cartable of 1,000,000 items.
// The goal of its figure: under 200 ms from the answer button to the commit (the body read
// back from its private copy, the answer with its reply and the body row
// replaced in one transaction).
//
//   build/bench/bench_item_drafted            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_item_drafted
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_figures.h"
#include "bench/cartable_fill.h"
#include "database/connection.h"
#include "database/whole_file.h"
#include "secretariat/item_views/drafted_body.h"
#include "documents/referral/referral_service.h"
#include "services/files/safe_open.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

constexpr int items = 1000000;
constexpr int rounds = 7;
constexpr int body_size = 5 * 1024 * 1024;
const QString recipient = QStringLiteral("کاربر 7");

// A body's bytes as a word processor's file holds them: compressed, so
// the store cannot shrink them further.
QByteArray document_bytes(quint32 seed)
{
    QByteArray out(body_size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(out.data()), body_size / 4);
    return out;
}

// The drafted letters the rounds answer, one referred item each, after the
// cartable's million; each with its stored 5 MB body.
void add_letters(connection& conn)
{
    const QByteArray body = document_bytes(1);
    transaction tx(conn);
    for (int n = 1; n <= rounds; ++n) {
        const qint64 serial = items + n;
        conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, final, mozoh) VALUES (?, 5, 1, 0, 'پيش نويس')"),
                  {n});
        conn.exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, attach) VALUES (1, ?, ?, 0, ?, ?, '')"),
                  {n, drafted_body::body_code(), body, QStringLiteral("%1.docx").arg(n)});
        conn.exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, "
                                 "company, faras, olaviat, inbox, status, zaman_arja, zaman_pasokh, no) "
                                 "VALUES (?, 0, ?, '1403/05/01', '    /  /  ', 'اقدام', '', 1, 'فرستنده', 'عادي', ?, 'ارجاع شده', '', '', 11)"),
                  {n, recipient, serial});
        conn.exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, faras, person_pasokh, "
                                 "company, no, pasokh, pasokh2, mozoh, olaviat, status, zaman_arja, zaman_pasokh, aghdam) "
                                 "VALUES (?, ?, 0, '1403/05/01', '    /  /  ', ?, 'فرستنده', '', 1, '12', '', '', 'پيش نويس', "
                                 "'عادي', '', '', '', 'اقدام')"),
                  {serial, n, recipient});
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    try {
        auto conn = bench::filled_database(
            {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"), QStringLiteral("kavon_sanad"),
             QStringLiteral("data_public"), QStringLiteral("kavon_carbar_control"), QStringLiteral("Data_wav"),
             QStringLiteral("Data_sign"), QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
             QStringLiteral("Kavon_adari_sanad")},
            [](connection& c) {
                bench::cartable_shape shape;
                shape.items = items;
                bench::fill_referred_cartable(c, shape);
                add_letters(c);
            },
            "Kavon_inbox", items, "cartable items");

        // The stand-in editor saves a changed body into its copy.
        QByteArray changed = document_bytes(2);
        set_desktop_open_hook([&changed](const QString& path) { return write_whole_file(path, changed); });

        const referral_actor actor{1, 7, recipient, QStringLiteral("1403/05/10")};
        int stored = 0;
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            const qint64 number = round + 1;
            drafted_body body(*conn, 1, number);
            body.load();
            changed[0] = char('0' + round);
            body.open();
            // Timed from here: what the answer button does once the user confirmed.
            QElapsedTimer t;
            t.start();
            answer_request request;
            request.serial = items + number;
            request.answer = QStringLiteral("انجام شد");
            body.prepare(request);
            const referral_outcome out = referral_service(*conn, actor).answer(request);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            if (out.done)
                ++stored;
            else
                std::printf("refused: %s\n", qPrintable(out.refusal));
        }
        std::sort(times.begin(), times.end());
        const double ms = times[times.size() / 2];
        // Each answer must have replaced its letter's body.
        int replaced = 0;
        for (int n = 1; n <= rounds; ++n) {
            const QByteArray now = conn->scalar(QStringLiteral("SELECT data FROM data_public WHERE company = 1 AND sanad = ? "
                                                                "AND no_sanad = ? AND radif = 0"),
                                                {n, drafted_body::body_code()})
                                       .toByteArray();
            replaced += now.size() == body_size && now.at(0) == char('0' + n - 1) ? 1 : 0;
        }
        std::printf("engine %s: %d of %d answers stored, %d bodies replaced\n", qPrintable(test::engine_label()), stored,
                    rounds, replaced);
        bench::figure("drafted body of 5 MB stored with the answer", ms, "ms", "<", 200,
                      ms < 200 && stored == rounds && replaced == rounds);
        set_desktop_open_hook({});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
