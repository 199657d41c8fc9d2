// Referring letters while other stations save, delete and renumber them, on
// the engine under test: the referral holds the register's locks and sends
// only onto the letter the screen shows; the recipient rule and the answer
// by the recipient alone, for every caller; one server reading per action.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_service.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/secretariat/referral_contention.h"
#include "tests/secretariat/station_fixture.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using letters::letter_kind;
using letters::letter_store;
using namespace kavon::test::stations;

namespace {

const QString reza = QStringLiteral("رضا");
const QString mina = QStringLiteral("مينا");

// A referral of the letter as a screen loaded it.
refer_request shown_refer(const letter_store& store, const letters::loaded_letter& loaded,
                          const std::vector<referral_line>& lines)
{
    refer_request r{&incoming(), QStringLiteral("arja"), loaded.number, QStringLiteral("موضوع"), lines};
    r.document_register = store.declaration_ptr();
    r.loaded_document.row = loaded.stored;
    r.loaded_document.row.set(QStringLiteral("daftar_num"), loaded.number);
    return r;
}

} // namespace

class tst_referral_stations : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    login_state session_ = test::letter_session();

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    int written()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")) + count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox"))
            + count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal IN ('ارجاع', 'ارجاع مجدد')"));
    }
    void post(const QString& name, const QString& unit = {}, int active = 0, const QString& kind = {},
              const QString& substitute = {})
    {
        put_post(*conn_, name, unit, active, kind, substitute);
    }

private slots:
    void initTestCase() { conn_ = station_database(); }
    void init()
    {
        start_stations(*conn_);
        test::grant_letter_rights();
    }

    // Another station deletes, renumbers, changes or voids the letter while
    // this one refers it as shown: the referral waits for that station's
    // write and then is refused with nothing written, unless the letter is
    // still the one shown.
    void refer_while_another_station_writes_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("stale");   // refused as no longer the letter shown
        QTest::newRow("deletes the shown letter") << "delete 2" << referral_texts::document_stale << true;
        QTest::newRow("deletes an earlier letter") << "delete 1" << referral_texts::document_stale << true;
        QTest::newRow("changes the shown letter") << "change 2" << referral_texts::document_stale << true;
        QTest::newRow("voids the shown letter") << "void 2" << referral_texts::void_refer << false;
        QTest::newRow("deletes a later letter") << "delete 4" << QString() << false;
    }
    void refer_while_another_station_writes()
    {
        QFETCH(QString, other);
        QFETCH(QString, refusal);
        QFETCH(bool, stale);
        for (int n = 1; n <= 4; ++n)
            test::put_letter(*conn_, 1, n);
        letter_store mine(test::letter_login(*conn_, session_), letter_kind::incoming);
        const letters::loaded_letter shown = mine.loaded(*mine.find(2));
        const QString action = other.section(u' ', 0, 0);
        const letters::loaded_letter target = mine.loaded(*mine.find(other.section(u' ', 1).toLongLong()));

        referral_outcome theirs;
        QString failure;
        {
            transaction tx(*conn_);
            store::save_outcome done;
            if (action == QLatin1String("delete")) {
                done = mine.remove(target);
            } else if (action == QLatin1String("void")) {
                done = mine.set_void(target, true);
            } else {
                letters::letter typed = *mine.find(2);
                typed.set(QStringLiteral("mozoh"), QStringLiteral("موضوع ديگر"));
                letters::save_request request;
                request.kind = letter_kind::incoming;
                request.loaded = target;
                done = mine.save(typed, request);
            }
            QVERIFY2(done.ok(), qPrintable(done.message));
            QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                letter_store theirs_store(test::letter_login(conn2, session_), letter_kind::incoming);
                theirs = referral_service(conn2, actor(mehdi)).refer(shown_refer(theirs_store, shown, {line(ali), line(sara)}));
            });
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (!refusal.isEmpty()) {
            QVERIFY(!theirs.done);
            QCOMPARE(theirs.refusal, refusal);
            QCOMPARE(theirs.stale, stale);
            QCOMPARE(written(), 0);
            return;
        }
        QVERIFY2(theirs.done, qPrintable(theirs.refusal));
        // Both lines and items on letter 2, which still carries "N-2".
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja a JOIN Kavon_inbox i ON i.serial = a.inbox "
                                      "AND i.sanad = a.daftar_num JOIN kavon_sanad s ON s.daftar_num = a.daftar_num "
                                      "AND s.no_sanad = 1 WHERE a.daftar_num = 2 AND s.nameh_num = 'N-2'")),
                 2);
    }

    // Without a shown letter the number must hold a letter of the kind in
    // the company.
    void refer_of_a_number_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("referred");
        QTest::newRow("no letter under the number") << 0 << 1 << false;
        QTest::newRow("an outgoing letter under the number") << 2 << 1 << false;
        QTest::newRow("another company's letter") << 1 << 2 << false;
        QTest::newRow("the incoming letter") << 1 << 1 << true;
    }
    void refer_of_a_number()
    {
        QFETCH(int, kind);
        QFETCH(int, company);
        QFETCH(bool, referred);
        if (kind)
            test::put_letter(*conn_, kind, 9, {}, QStringLiteral("1403/01/10"), short(company));
        const referral_outcome out =
            referral_service(*conn_, actor(mehdi)).refer({&incoming(), {}, 9, QStringLiteral("موضوع"), {line(ali)}});
        QCOMPARE(out.done, referred);
        QCOMPARE(written(), referred ? 3 : 0);
        if (!referred) {
            QCOMPARE(out.refusal, referral_texts::document_stale);
            QVERIFY(out.stale);
        }
    }

    // The rule decides for the service itself: a caller that offers any
    // name is refused at the first line outside it, and nothing is sent.
    void recipient_outside_the_rule_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<bool>("answering");   // sent as a re-referral of an answer
        QTest::addColumn<bool>("sent");
        QTest::newRow("post of the sender's unit") << ali << false << true;
        QTest::newRow("post of another unit") << sara << false << false;
        QTest::newRow("inactive post") << reza << false << false;
        QTest::newRow("post not for incoming letters") << mina << false << false;
        QTest::newRow("no post") << QStringLiteral("ناشناس") << false << false;
        QTest::newRow("re-referral to an inactive post") << reza << true << false;
        QTest::newRow("re-referral to a post not for incoming letters") << mina << true << false;
        QTest::newRow("re-referral to another unit's post") << sara << true << true;
    }
    void recipient_outside_the_rule()
    {
        QFETCH(QString, recipient);
        QFETCH(bool, answering);
        QFETCH(bool, sent);
        // Posts: ali (unit A), sara (unit B), reza (unit A, inactive), mina
        // (unit A, outgoing letters only); the sender's post has unit A.
        conn_->exec(QStringLiteral("DELETE FROM Kavon_adari"));
        post(ali, QStringLiteral("A"));
        post(sara, QStringLiteral("B"));
        post(reza, QStringLiteral("A"), 1);
        post(mina, QStringLiteral("A"), 0, QStringLiteral("نامه صادره"));
        post(mehdi, QStringLiteral("A"));
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_vahead (company, serial, radif, name, vahead) VALUES (1, 5, 1, ?, 'A')"),
                    {mehdi});
        test::put_letter(*conn_, 1, 3);
        const QString refusal = referral_texts::line_error + QStringLiteral("2\r") + referral_texts::recipient_invalid;
        if (!answering) {
            const referral_outcome out = referral_service(*conn_, actor(mehdi))
                                             .refer({&incoming(), {}, 3, QStringLiteral("موضوع"), {line(ali), line(recipient)}});
            QCOMPARE(out.done, sent);
            QCOMPARE(written(), sent ? 6 : 0);
            if (!sent)
                QCOMPARE(out.refusal, refusal);
            return;
        }
        // ali answers and sends on; ali's post has no units of its own.
        QVERIFY(referral_service(*conn_, actor(mehdi)).refer({&incoming(), {}, 3, QStringLiteral("موضوع"), {line(ali)}}).done);
        const int before = written();
        const referral_outcome out =
            referral_service(*conn_, actor(ali, 8)).answer({1, QStringLiteral("پاسخ"), {line(ali), line(recipient)}, {}, {}});
        QCOMPARE(out.done, sent);
        if (!sent) {
            QCOMPARE(out.refusal, refusal);
            QCOMPARE(written(), before);
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 1")).toString(), QString());
        }
    }

    // Only the item's recipient or the substitute named by the recipient's
    // post answers it.
    void answer_by_whom_data()
    {
        QTest::addColumn<QString>("answerer");
        QTest::addColumn<QString>("substitute_post");   // the post naming reza as substitute
        QTest::addColumn<bool>("answered");
        QTest::newRow("the recipient") << sara << QString() << true;
        QTest::newRow("the substitute of the recipient's post") << reza << sara << true;
        QTest::newRow("a third user") << reza << QString() << false;
        QTest::newRow("the substitute of another post") << reza << ali << false;
        QTest::newRow("the sender") << mehdi << QString() << false;
    }
    void answer_by_whom()
    {
        QFETCH(QString, answerer);
        QFETCH(QString, substitute_post);
        QFETCH(bool, answered);
        if (!substitute_post.isEmpty())
            conn_->exec(QStringLiteral("UPDATE Kavon_adari SET person_add = ? WHERE name = ?"),
                        {QStringLiteral(" ") + reza + QStringLiteral(" "), substitute_post});
        test::put_letter(*conn_, 1, 5);
        QVERIFY(referral_service(*conn_, actor(mehdi)).refer({&incoming(), {}, 5, QStringLiteral("موضوع"), {line(ali), line(sara)}}).done);
        const int items = count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox"));
        const referral_outcome out =
            referral_service(*conn_, actor(answerer, 9)).answer({2, QStringLiteral("انجام شد"), {}, {}, {}});
        QCOMPARE(out.done, answered);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT person_pasokh FROM Kavon_inbox WHERE serial = 2")).toString().trimmed(),
                 answered ? answerer : QString());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_arja WHERE inbox = 2")).toString(),
                 answered ? QStringLiteral("انجام شد") : QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), answered ? items + 1 : items);
        if (!answered)
            QCOMPARE(out.refusal, referral_texts::not_recipient);
    }

    // The dates and times one action writes come from one reading of the
    // server's clock, not from the session's date.
    void one_clock_reading_per_action()
    {
        test::put_letter(*conn_, 1, 6);
        QVERIFY(referral_service(*conn_, actor(mehdi)).refer({&incoming(), {}, 6, QStringLiteral("موضوع"), {line(ali), line(sara)}}).done);
        QVERIFY(referral_service(*conn_, actor(sara)).answer({2, QStringLiteral("پاسخ"), {line(ali)}, {}, {}}).done);
        const auto sent = conn_->rows(QStringLiteral("SELECT a.arja_date, i.date, a.zaman_arja, i.zaman_arja FROM kavon_arja a "
                                                     "JOIN Kavon_inbox i ON i.serial = a.inbox ORDER BY a.radif"));
        QCOMPARE(int(sent.size()), 3);
        const auto logs = conn_->rows(QStringLiteral("SELECT DISTINCT datetime FROM kavon_carbar_control WHERE amal = 'ارجاع'"));
        QCOMPARE(int(logs.size()), 1);
        const QString stamp = logs.front().at(0).toString().trimmed();
        QVERIFY(stamp.left(10) != QStringLiteral("1403/05/10"));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(sent[i].at(2).toString(), stamp);
            QCOMPARE(sent[i].at(3).toString(), stamp);
            QCOMPARE(sent[i].at(0).toString(), stamp.left(10));
            QCOMPARE(sent[i].at(1).toString(), stamp.left(10));
        }
        // The answer: its line, item, reply, re-referral and log at one moment.
        const QString answered = conn_->scalar(QStringLiteral("SELECT zaman_pasokh FROM Kavon_inbox WHERE serial = 2")).toString();
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT return_date FROM Kavon_inbox WHERE serial = 2")).toString(), answered.left(10));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT return_date FROM kavon_arja WHERE inbox = 2")).toString(), answered.left(10));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT zaman_arja FROM Kavon_inbox WHERE serial = 3")).toString(), answered);
        QCOMPARE(sent[2].at(3).toString(), answered);
        QCOMPARE(sent[2].at(0).toString(), answered.left(10));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT datetime FROM kavon_carbar_control WHERE amal = 'پاسخ ارجاع'")).toString().trimmed(),
                 answered);
    }

    // Six stations save, delete and refer at once: every referral reported
    // done stands, line and item, on the letter its station showed.
    void six_stations_keep_every_referral_on_its_letter()
    {
        test::prepare_contention(*conn_, 6, 40);
        const test::contention_result r = test::run_contention(conn_->params(), 6, 30);
        QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));
        QVERIFY(r.referred > 0);
        QVERIFY(r.deleted > 0);
        QCOMPARE(r.lost, 0);
        QCOMPARE(r.orphans, 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), r.referred);
    }
};

KAVON_DB_TEST_MAIN(tst_referral_stations)
#include "tst_referral_stations.moc"
