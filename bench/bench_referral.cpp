// The referral service on a cartable of 1,000,000 items: REFER of 50 lines,
// ANSWER of one item (with its reply and one re-referral) and the alarm's
// cartable check. Goals: 50 ms, 50 ms and 10 ms. The alarm relies on the
// cartable's index on (company, girandeh, pasokh).
// Then six stations, each on its own connection, save, delete and refer
// incoming letters at once: referrals per second, and the referrals
// reported done that are lost or stand on another letter (goal 0).
//
//   build/bench/bench_referral            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_referral
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "bench/bench_figures.h"
#include "documents/referral/referral_service.h"
#include "tests/secretariat/referral_contention.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// Both inserts in fill run to this count, so cartable item x and referral line x describe the same
// referral. Ten lines to a letter gives letters 1 to 100,000.
constexpr int items = 1000000;
// An odd count gives median a true middle value, the fourth smallest of seven times.
constexpr int runs = 7;

// 100,000 incoming letters of ten answered referral lines each, spread over
// 200 recipients, in a year that has seen much use.
void fill(connection& conn)
{
    // Both large inserts and the posts go in under one transaction, so the engine does not commit
    // after each of the 52 statements.
    transaction tx(conn);
    conn.exec(QStringLiteral(
                  "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                  "INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, faras, person_pasokh, company, no, "
                  "pasokh, pasokh2, mozoh, olaviat, status, zaman_arja, zaman_pasokh, aghdam) "
                  "SELECT x, (x - 1) / 10 + 1, (x - 1) % 10, '1403/01/01', '1403/01/02', 'کاربر ' || (x % 200), 'فرستنده', "
                  "'کاربر', 1, '1', 'انجام شد', '', 'موضوع', 'عادي', '', '1403/01/01  10:00:00', '', 'ارسال جهت اطلاع' FROM n")
                  .arg(items));
    conn.exec(QStringLiteral(
                  "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                  "INSERT INTO kavon_arja (daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, company, faras, "
                  "olaviat, inbox, status, zaman_arja, zaman_pasokh, person_pasokh) "
                  "SELECT (x - 1) / 10 + 1, (x - 1) % 10, 'کاربر ' || (x % 200), '1403/01/01', '1403/01/02', 'ارسال جهت اطلاع', "
                  "'انجام شد', 1, 'فرستنده', 'عادي', x, 'ارجاع شده', '', '', 'کاربر' FROM n")
                  .arg(items));
    // The posts the referrals go to.
    for (int i = 0; i < 50; ++i)
        conn.exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active, alarm_fori) VALUES (1, ?, ?, 0, 0)"),
                  {i + 1, QStringLiteral("کاربر %1").arg(i)});
    tx.commit();
}

// The vector is taken by value, so sorting leaves the caller's order alone. It must hold at least
// one value; with an even count the upper of the two middle values is returned.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The comparison is strict, so a time equal to the goal is reported as missed. The verdict is only
// printed and does not reach the exit code.
void figure(const QString& name, double ms, double goal)
{
    std::printf("%s (%s): %.2f ms, goal < %.0f ms: %s\n", qPrintable(name), qPrintable(test::engine_label()), ms, goal,
                ms < goal ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        auto conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_arja"), QStringLiteral("kavon_sanad"),
                                    QStringLiteral("kavon_carbar_control"), QStringLiteral("Data_wav"), QStringLiteral("Data_sign"),
                                    QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
                                    QStringLiteral("Kavon_adari_sanad")});
        QElapsedTimer t;
        t.start();
        fill(*conn);
        std::printf("engine %s: %d cartable items and referral lines stored in %lld ms\n", qPrintable(test::engine_label()),
                    items, t.elapsed());
        // PostgreSQL plans from stored statistics, and right after a bulk load these may not yet
        // describe the new rows. Without this the timed queries could get plans meant for empty
        // tables.
        if (conn->engine() == engine_kind::postgres)
            conn->exec(QStringLiteral("ANALYZE"));

        const document_kind& in = document_kinds::registry().kind(QStringLiteral("letter_in"));
        referral_service sender(*conn, {1, 1, QStringLiteral("فرستنده"), QStringLiteral("1403/05/10")});
        // The name has to be that of the fourth recipient in the lines built below, because this
        // login answers the item stored for that line.
        referral_service recipient(*conn, {1, 2, QStringLiteral("کاربر 3"), QStringLiteral("1403/05/10")});
        std::vector<double> refer_ms, answer_ms, alarm_ms;
        for (int run = 0; run < runs; ++run) {
            // The numbers 200001 to 200007 lie above the 100,000 filled letters, so each run
            // refers a letter that has no lines yet. Its register row is stored before the timer
            // restarts and is not part of the figure.
            const qint64 number = 200001 + run;
            conn->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company) VALUES (?, 1, 1)"), {number});
            std::vector<referral_line> lines;
            for (int i = 0; i < 50; ++i) {
                referral_line l;
                l.recipient = QStringLiteral("کاربر %1").arg(i);
                lines.push_back(l);
            }
            t.restart();
            const referral_outcome sent = sender.refer({&in, {}, number, QStringLiteral("موضوع"), lines});
            // Nanoseconds divided by 1e6 keep the fraction of a millisecond, which elapsed() would
            // drop; that matters against a goal as small as 10 ms.
            refer_ms.push_back(t.nsecsElapsed() / 1e6);
            // A refused call may return early, and its time would flatter the median, so a refusal
            // ends the whole bench through the catch below.
            if (!sent.done)
                throw std::runtime_error("refer refused");

            answer_request a;
            // Index 3 is the line built with i = 3, the one addressed to the name the recipient
            // service is logged in with. This relies on the serials standing in the order of the
            // lines.
            a.serial = sent.serials[3];
            a.answer = QStringLiteral("انجام شد");
            referral_line again;
            again.recipient = QStringLiteral("کاربر 9");
            a.re_referrals = {again};
            a.voice = QByteArray(20000, 'v');
            t.restart();
            const referral_outcome answered = recipient.answer(a);
            answer_ms.push_back(t.nsecsElapsed() / 1e6);
            if (!answered.done)
                throw std::runtime_error("answer refused");

            // "کاربر 7" has some 5,000 answered items and the unanswered
            // ones of this run's letters at the end of the cartable.
            conn->exec(QStringLiteral("UPDATE Kavon_inbox SET pasokh = 'x' WHERE company = 1 AND girandeh = 'کاربر 7' AND pasokh = ''"));
            // The update has just filled the last empty answers of this recipient, so the check is
            // timed with nothing to find. It runs before the restart to stay out of the figure,
            // and a true result below means the check itself is wrong.
            t.restart();
            const bool waiting = alarm_waiting(*conn, 1, QStringLiteral("کاربر 7"));
            alarm_ms.push_back(t.nsecsElapsed() / 1e6);
            if (waiting)
                throw std::runtime_error("alarm found an item");
        }
        figure(QStringLiteral("refer of 50 lines"), median(refer_ms), 50);
        figure(QStringLiteral("answer on 1,000,000 items"), median(answer_ms), 50);
        figure(QStringLiteral("alarm check on 1,000,000 items"), median(alarm_ms), 10);

        // Six stations at once on a register of their own.
        auto stations = test::fresh_database();
        test::create_tables(*stations, test::letter_tables + test::letter_screen_tables);
        test::grant_letter_rights();
        // The station count, 6, is given here and again to run_contention; the two must be changed
        // together, as must the texts that say six.
        test::prepare_contention(*stations, 6, 200);
        const test::contention_result r = test::run_contention(stations->params(), 6, 150);
        // The contention run hands its failure back as text. Throwing it sends it through the same
        // message and exit code as a failure of the single-station part.
        if (!r.failure.isEmpty())
            throw std::runtime_error(r.failure.toStdString());
        std::printf("six stations (%s): %d referred, %d refused as moved or gone, %d deleted, %d saved in %.1f s\n",
                    qPrintable(test::engine_label()), r.referred, r.stale, r.deleted, r.saved, r.seconds);
        // A run that reports no elapsed time gives a rate of 0, which misses the goal, instead of
        // a division by zero.
        const double per_second = r.seconds > 0 ? r.referred / r.seconds : 0;
        const QByteArray rate = QStringLiteral("referrals per second, six stations (%1)").arg(test::engine_label()).toUtf8();
        bench::figure(rate.constData(), per_second, "referrals/s", ">=", 20, per_second >= 20);
        const QByteArray lost = QStringLiteral("lost or misplaced referrals, six stations (%1)").arg(test::engine_label()).toUtf8();
        // Either kind of bad referral counts against the goal, so a single one in r.lost or
        // r.orphans is enough to miss it.
        bench::figure(lost.constData(), r.lost + r.orphans, "referrals", "=", 0, r.lost + r.orphans == 0);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
