// The referral and cartable service on the engine under test: REFER, SEEN,
// ANSWER, the sender's delete, the LOCKS predicates, the alarm and the
// recipient rule.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/system_log.h"
#include "documents/kinds/document_kinds.h"
#include "documents/posts/recipient_rule.h"
#include "documents/referral/referral_service.h"
#include "tests/support/second_station.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

namespace {

// mehdi is the sender refer() uses by default; the other three serve mostly as recipients and sign
// in as actors when they answer.
const QString mehdi = QStringLiteral("مهدي");
const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");
const QString reza = QStringLiteral("رضا");

// Returns the registry's own object, not a copy, so that its address can be put in a request as
// &kind("letter_in").
const document_kind& kind(const char* name) { return document_kinds::registry().kind(QString::fromLatin1(name)); }

// Builds a session in company 1, the company letter() and posts() insert into. The day is a fixed
// past date, so a row stamped from the session instead of the server can be told apart in
// rows_dated_by_the_server_not_the_session.
referral_actor actor(const QString& name, int serial = 5) { return {1, serial, name, QStringLiteral("1403/05/10")}; }

// An action or priority left out stays empty, which is how the tests reach the service's own
// defaults. The line's number and sent flag are not set here; a test that imitates a reloaded
// screen sets them itself.
referral_line line(const QString& to, const QString& action = {}, const QString& priority = {})
{
    referral_line l;
    l.recipient = to;
    l.action = action;
    l.priority = priority;
    return l;
}

// initTestCase has the fixture create these tables. The list covers the tables named in the tests'
// SQL as well as others, so a test that reads or writes another table needs it added here.
const QStringList tables = {
    QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_arja"), QStringLiteral("kavon_copy"), QStringLiteral("kavon_arja_int"),
    QStringLiteral("kavon_copy_int"), QStringLiteral("kavon_auto_arja"), QStringLiteral("kavon_auto_arja_radif"),
    QStringLiteral("kavon_carbar_control"), QStringLiteral("kavon_sanad"), QStringLiteral("kavon_auto_payam"),
    QStringLiteral("Data_wav"), QStringLiteral("Data_sign"), QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
    QStringLiteral("Kavon_adari_sanad"),
    QStringLiteral("Kavon_auto_tel"), QStringLiteral("Kavon_auto_daily"), QStringLiteral("data_public")};

} // namespace

// Tests of the referral service against a real database. Most tests store a letter, act through a
// service built for one user, then read the tables back with SQL, so that both the returned
// outcome and the stored rows are checked. The tables are emptied before each test, which is why
// item serials can be written as plain numbers: the first referral gives item 1, the next item 2.
// A function ending in _data feeds the test of the same name, which QtTest runs once per row.
class tst_referral_service : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Declared after conn_, so it is destroyed first, while the connection still exists.
    test::tables_fixture fixture_;

    // A NULL or absent value reads as 0 through toInt. The COUNT queries passed here return one
    // row even when nothing matches.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    void clear()
    {
        fixture_.wipe();
    }
    // The bound values are in column order, so the document number comes before the kind code, the
    // reverse of the parameters. The tests pair code 1 with letter_in, 2 with letter_out and 3
    // with letter_int; the code must match the kind given to refer() for the same letter. A batel
    // of 1 makes the letter void.
    void letter(int kind_code, qint64 number, int batel = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, batel, mozoh) VALUES (?, ?, 1, ?, 'موضوع')"),
                    {number, kind_code, batel});
    }
    // Can be called repeatedly: a name that already has a post in company 1 is skipped, so several
    // referrals in one test do not give a user two posts. On empty tables mehdi, ali, sara and
    // reza get serials 1 to 4. These are not the serials given to actor(), which the tests choose
    // separately.
    void posts()
    {
        // Every recipient here holds a post open to every kind: the service
        // applies the recipient rule itself.
        for (const QString& name : {mehdi, ali, sara, reza})
            if (!conn_->scalar(QStringLiteral("SELECT 1 FROM Kavon_adari WHERE company = 1 AND name = ?"), {name}).isValid())
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) "
                                           "VALUES (1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari), ?, 0)"),
                            {name});
    }
    // Sends lines as the user named in who, with a new service on each call. The posts are stored
    // first because a recipient without one would not pass the recipient rule. The subject has a
    // blank on both sides so that the tests can see it stored trimmed. An empty table name leaves
    // the choice to the service; internal letters pass "arja" or "copy".
    referral_outcome refer(const char* k, qint64 number, std::vector<referral_line> lines, const QString& table = {},
                           const QString& who = mehdi)
    {
        posts();
        referral_service s(*conn_, actor(who));
        return s.refer({&kind(k), table, number, QStringLiteral(" موضوع "), std::move(lines)});
    }

private slots:
    void initTestCase()
    {
        // One database serves the whole run. Only its rows are renewed between tests, by init(),
        // which QtTest also calls before each data row.
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }
    void init() { clear(); }

    void refer_writes_one_row_each_per_line()
    {
        // The company already has items up to 41; another company has more.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no) VALUES (41, 1, '5'), (90, 2, '5')"));
        letter(1, 7);
        const referral_outcome out = refer("letter_in", 7, {line(ali), line(sara, QStringLiteral("اقدام"), QStringLiteral("فوري")), line(reza)});
        QVERIFY2(out.done, qPrintable(out.refusal));
        // Serials are counted per company: the largest of company 1 is 41, so three lines take 42,
        // 43 and 44, and the 90 of company 2 has no effect. Line numbers are counted within the
        // document and start at 0.
        QCOMPARE(out.serials, (std::vector<qint64>{42, 43, 44}));
        QCOMPARE(out.radifs, (std::vector<int>{0, 1, 2}));
        // The join goes through the item serial stored in the line, so three result rows also
        // prove that each line points at its own item. Columns 0 to 4 come from the line and 5 to
        // 11 from the cartable item; action and priority therefore appear twice, at 2 and 3 and
        // again at 8 and 9.
        const auto rows = conn_->rows(QStringLiteral(
            "SELECT a.radif, a.mahal, a.aghdam, a.olaviat, a.status, i.serial, i.no, i.girandeh, i.aghdam, i.olaviat, i.mozoh, "
            "i.return_date FROM kavon_arja a JOIN Kavon_inbox i ON i.serial = a.inbox AND i.company = a.company "
            "WHERE a.daftar_num = 7 ORDER BY a.radif"));
        // A failed QCOMPARE leaves the test function, so this check keeps the indexing below
        // within the result.
        QCOMPARE(int(rows.size()), 3);
        // A line without action and priority is stored with the defaults in both rows.
        QCOMPARE(rows[0].at(2).toString(), referral_texts::default_action);
        QCOMPARE(rows[0].at(3).toString(), referral_texts::normal);
        QCOMPARE(rows[0].at(8).toString(), referral_texts::default_action);
        QCOMPARE(rows[0].at(9).toString(), referral_texts::normal);
        QCOMPARE(rows[1].at(2).toString(), QStringLiteral("اقدام"));
        QCOMPARE(rows[1].at(9).toString(), QStringLiteral("فوري"));
        // Per line: the item carries the document's kind code, its recipient equals the one in the
        // line, the subject has lost its outer blanks, and the return date is the empty date text
        // because nobody has answered yet.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i].at(0).toInt(), i);
            QCOMPARE(rows[i].at(4).toString(), QStringLiteral("ارجاع شده"));
            QCOMPARE(rows[i].at(6).toString(), QStringLiteral("1"));
            QCOMPARE(rows[i].at(7).toString(), rows[i].at(1).toString());
            QCOMPARE(rows[i].at(10).toString(), QStringLiteral("موضوع"));
            QCOMPARE(rows[i].at(11).toString(), empty_date_text);
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'ارجاع' AND company = 1")), 3);
        // The log sentence is compared as a whole, blanks included. It names the kind, the
        // document number and one recipient, so exactly one of the three log rows matches ali.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE attach = ?"),
                       {QStringLiteral(" نامه وارده به شماره سند 7 ارجاع به ") + ali}),
                 1);
    }

    void first_item_of_a_company_is_1()
    {
        letter(1, 1);
        // With an empty cartable there is no largest serial to continue from, and numbering starts
        // at 1.
        QCOMPARE(refer("letter_in", 1, {line(ali)}).serials, std::vector<qint64>{1});
    }

    void refer_refused_data()
    {
        QTest::addColumn<int>("batel");
        QTest::addColumn<QString>("second_recipient");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("void letter") << 1 << ali << referral_texts::void_refer;
        // A recipient of blanks counts as missing. The message numbers lines from 1, unlike the
        // stored line numbers, so the second line is reported as 2.
        QTest::newRow("line without recipient") << 0 << QStringLiteral("  ")
                                                << referral_texts::line_error + "2\r" + referral_texts::recipient_missing;
    }
    void refer_refused()
    {
        QFETCH(int, batel);
        QFETCH(QString, second_recipient);
        QFETCH(QString, refusal);
        letter(1, 3, batel);
        // The first line is valid on its own. The zero counts below therefore show that a referral
        // is refused as a whole: a bad second line leaves no item, line or log row for the first.
        const referral_outcome out = refer("letter_in", 3, {line(sara), line(second_recipient)});
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, refusal);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    void sent_lines_are_not_sent_again_and_keep_their_numbers()
    {
        letter(1, 4);
        refer("letter_in", 4, {line(ali), line(sara)});
        // The screen reloads: the stored lines come back sent with their
        // numbers, a new line is added at the end.
        referral_line a = line(ali), s = line(sara);
        // The numbers match what the first call stored, 0 for ali and 1 for sara. The sent flag is
        // what keeps the service from writing these lines a second time.
        a.radif = 0;
        a.sent = true;
        s.radif = 1;
        s.sent = true;
        const referral_outcome out = refer("letter_in", 4, {a, s, line(reza)});
        // The outcome lists only lines written by this call. The new one follows 0 and 1 and takes
        // 2, and the table holds three lines, not five.
        QCOMPARE(out.radifs, std::vector<int>{2});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 3);
    }

    void internal_referral_and_copy_to_one_post()
    {
        letter(3, 2);
        // The same recipient gets the same letter twice, once through each table. Neither call
        // blocks the other: each makes its own item, with status 1 for the referral and 2 for the
        // copy.
        refer("letter_int", 2, {line(ali)}, QStringLiteral("arja"));
        refer("letter_int", 2, {line(ali)}, QStringLiteral("copy"));
        const auto rows = conn_->rows(QStringLiteral("SELECT no, status FROM Kavon_inbox ORDER BY serial"));
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].at(0).toString(), QStringLiteral("3"));
        QCOMPARE(rows[0].at(1).toString(), QStringLiteral("1"));
        QCOMPARE(rows[1].at(1).toString(), QStringLiteral("2"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_copy_int WHERE status = 'ارسال شده'")), 1);
    }

    void two_stations_never_share_a_serial()
    {
        letter(1, 8);
        letter(2, 9);
        // This station refers inside an open transaction; the second station
        // refers meanwhile and must wait for it, then take the next serials.
        referral_outcome mine, theirs;
        // The second thread writes theirs and failure through references, so they are declared
        // outside the block and read only after the thread has ended.
        QString failure;
        {
            // Keeps the first referral uncommitted while the other station starts, so the two
            // really compete for the next serial.
            transaction tx(*conn_);
            mine = refer("letter_in", 8, {line(ali), line(sara)});
            // The second station builds its service on its own connection. The refer() helper
            // would use conn_, which belongs to this thread.
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                referral_service s(conn2, actor(reza, 6));
                theirs = s.refer({&kind("letter_out"), {}, 9, QStringLiteral("x"), {line(ali), line(sara)}});
            });
            // The commit has to come before the wait. In the other order this thread would wait
            // for a station that is itself waiting for this transaction, until the time limit of
            // 60 seconds ran out.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(theirs.done, qPrintable(theirs.refusal));
        // The two letters differ in kind and number, yet their items share one sequence: 1 and 2
        // for this station, then 3 and 4 for the one that waited.
        QCOMPARE(mine.serials, (std::vector<qint64>{1, 2}));
        QCOMPARE(theirs.serials, (std::vector<qint64>{3, 4}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM Kavon_inbox")), 4);
    }

    void rows_dated_by_the_server_not_the_session()
    {
        // The session began on another day (a login before midnight still
        // open after it): every row of a referral and of its answer takes
        // the date of the action's one server reading.
        letter(1, 7);
        posts();
        // The server's day is read before and after the actions, and either is accepted below, so
        // the test also holds when midnight passes while it runs.
        const QString before = companies::server_stamp(*conn_).left(10);
        // If the server's day were the session's fixed day, the comparison below could not tell
        // which of the two was stored.
        QVERIFY(before != actor(mehdi).today);
        // Built by hand because the refer() helper has no parameter for the log sentence.
        refer_request r{&kind("letter_in"), {}, 7, QStringLiteral("موضوع"), {line(ali)}};
        r.refer_log = QStringLiteral(" از فرم ديگر به شماره  ");
        QVERIFY(referral_service(*conn_, actor(mehdi)).refer(r).done);
        // ali answers item 1. The reply to mehdi becomes item 2, which the query below joins as r.
        QVERIFY(referral_service(*conn_, actor(ali, 8)).answer({1, QStringLiteral("پاسخ"), {}, {}, {}}).done);
        const QString after = companies::server_stamp(*conn_).left(10);
        // Some of these columns hold a date and others a date with a time, so the loop compares
        // the first ten characters only.
        const auto dates = conn_->rows(QStringLiteral(
            "SELECT a.arja_date, a.return_date, i.date, i.return_date, r.date, a.zaman_arja, i.zaman_pasokh "
            "FROM kavon_arja a JOIN Kavon_inbox i ON i.serial = a.inbox JOIN Kavon_inbox r ON r.serial = 2"));
        QCOMPARE(int(dates.size()), 1);
        for (const QVariant& d : dates.front()) {
            const QString day = d.toString().left(10);
            QVERIFY2(day == before || day == after, qPrintable(d.toString()));
        }
        // A request carries its own log sentence.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'ارجاع'")).toString(),
                 QStringLiteral(" از فرم ديگر به شماره  7 ارجاع به ") + ali);
    }

    void answer_writes_item_line_reply_and_log()
    {
        letter(1, 7);
        refer("letter_in", 7, {line(ali), line(sara)});
        referral_service as_sara(*conn_, actor(sara, 9));
        answer_request req;
        // The referral gave item 1 to ali and item 2 to sara, whose line has number 1.
        req.serial = 2;
        req.answer = QStringLiteral("  انجام شد ");
        req.voice = QByteArray("RIFF-voice");
        req.note = QByteArray("BM-note");
        req.re_referrals = {line(reza)};
        const referral_outcome out = as_sara.answer(req);
        QVERIFY2(out.done, qPrintable(out.refusal));
        // One answer makes two kinds of items in order: first the reply to the sender, item 3,
        // then the re-referral to reza, item 4.
        QCOMPARE(out.reply_serial, qint64(3));
        QCOMPARE(out.serials, std::vector<qint64>{4});
        QCOMPARE(out.radifs, std::vector<int>{2});   // after the document's largest line
        // The answer is stored without its outer blanks, on the line that belongs to the answered
        // item. ali's line of the same letter stays unanswered, as checked two lines below.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_arja WHERE radif = 1")).toString(), QStringLiteral("انجام شد"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT person_pasokh FROM Kavon_inbox WHERE serial = 2")).toString(), sara);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_arja WHERE radif = 0")).toString(), QString());
        // The reply is an ordinary cartable item running the other way, from sara to mehdi. It has
        // kind code 0, is marked urgent, and carries the answer text and a sentence naming the
        // letter.
        const auto reply = conn_->rows(QStringLiteral("SELECT no, girandeh, faras, olaviat, pasokh2, aghdam, radif FROM Kavon_inbox WHERE serial = 3"));
        QCOMPARE(reply.front().at(0).toString(), QStringLiteral("0"));
        QCOMPARE(reply.front().at(1).toString(), mehdi);
        QCOMPARE(reply.front().at(2).toString(), sara);
        QCOMPARE(reply.front().at(3).toString(), QStringLiteral("فوري"));
        QCOMPARE(reply.front().at(4).toString(), QStringLiteral("انجام شد"));
        QCOMPARE(reply.front().at(5).toString(), QStringLiteral("نامه وارده به رديف دفتر 7 پاسخ داده شد "));
        // The re-referral is sent by the recipient.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT faras FROM kavon_arja WHERE radif = 2")).toString(), sara);
        // The re-referral is logged under its own action name, separate from the entry for the
        // answer.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'ارجاع مجدد'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'پاسخ ارجاع'")), 1);
        // Voice and note hang on the answered line's stored number.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM Data_wav WHERE no_sanad = 1 AND sanad = 7 AND no = 2 AND radif = 1")).toByteArray(),
                 QByteArray("RIFF-voice"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_sign WHERE no_sanad = 1 AND sanad = 7 AND no = 2 AND radif = 1")), 1);
    }

    void answer_refused_data()
    {
        QTest::addColumn<bool>("answer_first");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("batel");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("blank answer") << false << QStringLiteral("   ") << 0 << referral_texts::blank_answer;
        QTest::newRow("answered line") << true << QStringLiteral("دوباره") << 0 << referral_texts::answered_no_answer;
        // The letter becomes void only after it was referred. What is refused here is the
        // re-referral sent with the answer, and the answer is refused along with it.
        QTest::newRow("re-referral of a void letter") << false << QStringLiteral("پاسخ") << 1 << referral_texts::void_rerefer;
    }
    void answer_refused()
    {
        QFETCH(bool, answer_first);
        QFETCH(QString, text);
        QFETCH(int, batel);
        QFETCH(QString, refusal);
        letter(1, 7);
        refer("letter_in", 7, {line(ali)});
        referral_service as_ali(*conn_, actor(ali, 8));
        if (answer_first)
            QVERIFY(as_ali.answer({1, QStringLiteral("اول"), {}, {}, {}}).done);
        // Done after the referral because a void letter could not have been referred at all. There
        // is one letter in the table, so no condition is needed.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET batel = ?"), {batel});
        // Counted at this point because a successful first answer has already added its reply: two
        // items in that row, one in the others.
        const int items = count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox"));
        const QString stored = conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_arja")).toString();
        // The request carries text, a re-referral and a voice, so a partly applied answer would
        // show up in the items, the line or Data_wav, which are all checked below.
        const referral_outcome out = as_ali.answer({1, text, {line(reza)}, QByteArray("v"), {}});
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, refusal);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), items);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_arja")).toString(), stored);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_wav")), 0);
    }

    void rereferral_after_a_cartable_delete_takes_a_new_line_number()
    {
        letter(1, 7);
        refer("letter_in", 7, {line(ali), line(sara), line(reza)});
        // The sender takes back the middle line; the grid then shows two
        // lines, but the next line must not take number 2 (still stored).
        QVERIFY(referral_service(*conn_, actor(mehdi)).delete_sent_item(2).done);
        referral_service as_reza(*conn_, actor(reza, 4));
        const referral_outcome out = as_reza.answer({3, QStringLiteral("پاسخ"), {line(ali)}, QByteArray("voice"), {}});
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.radifs, std::vector<int>{3});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE radif = 2")), 1);
        // The voice belongs to the answered line (number 2), not to grid position 1.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_wav WHERE radif = 2")), 1);
    }

    void sender_deletes_only_unanswered_items()
    {
        letter(1, 7);
        refer("letter_in", 7, {line(ali), line(sara)});
        // Item 2 is sara's. Her answer is what closes it to deletion by the sender, while ali's
        // item 1 stays open.
        QVERIFY(referral_service(*conn_, actor(sara)).answer({2, QStringLiteral("پاسخ"), {}, {}, {}}).done);
        referral_service mine(*conn_, actor(mehdi));
        const referral_outcome refused = mine.delete_sent_item(2);
        QCOMPARE(refused.refusal, referral_texts::answered_no_delete);
        // A refused delete leaves the stored line in place.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE inbox = 2")), 1);
        // Someone else's item is not the sender's to delete.
        QVERIFY(!referral_service(*conn_, actor(reza)).delete_sent_item(1).done);
        QVERIFY(mine.delete_sent_item(1).done);
        // A successful delete removes both halves, the cartable item and the document's line that
        // points to it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE serial = 1")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE inbox = 1")), 0);
    }

    void seen_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("marked");
        // Of the codes tried here, 0, 7 and 9 are marked by being opened. Items of codes 1 and 5
        // stay unanswered when opened.
        QTest::newRow("reply message") << QStringLiteral("0") << true;
        QTest::newRow("notice") << QStringLiteral("7") << true;
        QTest::newRow("note of the day") << QStringLiteral("9") << true;
        QTest::newRow("incoming letter") << QStringLiteral("1") << false;
        QTest::newRow("workflow") << QStringLiteral("5") << false;
    }
    void seen()
    {
        QFETCH(QString, code);
        QFETCH(bool, marked);
        // The item and the line refer to each other: the item holds document number 12, the line
        // holds item serial 5. The line is stored for each code, so the test can also see it left
        // alone when the code is not 7.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, company, no, faras, girandeh, pasokh) VALUES (5, 12, 1, ?, ?, ?, '')"),
                    {code, mehdi, ali});
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, no, inbox, mahal) VALUES (12, 1, 7, 5, ?)"), {ali});
        referral_service s(*conn_, actor(ali));
        // The return value tells whether this call marked the item, not whether the item exists.
        QCOMPARE(s.seen(5), marked);
        QCOMPARE(s.item(5)->pasokh, marked ? referral_texts::seen : QString());
        // A notice is marked in two places, the item and its line, and is logged. The other marked
        // codes change the item alone and write no log row.
        const bool notice = code == QLatin1String("7");
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM kavon_auto_arja")).toString(), notice ? referral_texts::seen : QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), notice ? 1 : 0);
        // Only the first opening marks it.
        QVERIFY(!s.seen(5));
    }

    void locks_data()
    {
        QTest::addColumn<QString>("state");   // none, sent, answered
        QTest::addColumn<int>("batel");
        QTest::addColumn<bool>("has_lines");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("item_deletable");
        QTest::addColumn<bool>("line_removable");
        QTest::newRow("no lines") << "none" << 0 << false << false << false << true;
        QTest::newRow("sent line") << "sent" << 0 << true << false << true << false;
        QTest::newRow("answered line") << "answered" << 0 << true << true << false << false;
        // A void letter without lines gives the same answers as a valid one without lines; only
        // document_void tells them apart.
        QTest::newRow("void letter") << "none" << 1 << false << false << false << true;
    }
    void locks()
    {
        QFETCH(QString, state);
        QFETCH(int, batel);
        QFETCH(bool, has_lines);
        QFETCH(bool, answered);
        QFETCH(bool, item_deletable);
        QFETCH(bool, line_removable);
        letter(1, 7, batel);
        letter(1, 8);
        // Takes item 1, so that sara's item for letter 7, when there is one, is item 2. It also
        // shows that the predicates look at one document: with state "none" letter 7 has no lines
        // although letter 8 has one.
        refer("letter_in", 8, {line(ali)});   // another letter's line
        if (state != QLatin1String("none"))
            refer("letter_in", 7, {line(sara)});
        if (state == QLatin1String("answered"))
            QVERIFY(referral_service(*conn_, actor(sara)).answer({2, QStringLiteral("پاسخ"), {}, {}, {}}).done);
        referral_service s(*conn_, actor(mehdi));
        const document_kind& in = kind("letter_in");
        QCOMPARE(s.document_void(in, 7), batel == 1);
        QCOMPARE(s.has_lines(in, 7), has_lines);
        QCOMPARE(s.has_answered_line(in, 7), answered);
        const auto it = s.item(2);
        // With state "none" there is no item 2, and the test for a value keeps the empty optional
        // from being read.
        QCOMPARE(it.has_value() && referral_service::item_deletable(*it), item_deletable);
        // The status is supplied by hand: the text a stored line carries, or an empty one for a
        // line not yet sent. Only the unsent line may be removed from the grid.
        const QString status = it ? QStringLiteral("ارجاع شده") : QString();
        QCOMPARE(referral_service::line_removable(in.lines.front(), status), line_removable);
        // The letter's own kind only: an outgoing letter 7 has no lines.
        QVERIFY(!s.has_lines(kind("letter_out"), 7));
    }

    void alarm_data()
    {
        QTest::addColumn<int>("posts");          // posts of the user
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("alarm_fori");
        QTest::addColumn<QString>("priority");   // of the unanswered item; empty: none waits
        QTest::addColumn<bool>("alert");
        QTest::newRow("no post") << 0 << 0 << 0 << QStringLiteral("عادي") << false;
        QTest::newRow("two posts") << 2 << 0 << 0 << QStringLiteral("عادي") << false;
        // An active value of 1 means the post is out of use; the posts in use carry 0.
        QTest::newRow("inactive post") << 1 << 1 << 0 << QStringLiteral("عادي") << false;
        QTest::newRow("normal item") << 1 << 0 << 0 << QStringLiteral("عادي") << true;
        // With alarm_fori set, a waiting item of normal priority raises no alert; the same item
        // does so in the row above.
        QTest::newRow("urgent only, normal items") << 1 << 0 << 1 << QStringLiteral("عادي") << false;
        QTest::newRow("urgent only, urgent item") << 1 << 0 << 1 << QStringLiteral("فوري") << true;
        QTest::newRow("nothing waits") << 1 << 0 << 0 << QString() << false;
    }
    void alarm()
    {
        QFETCH(int, posts);
        QFETCH(int, active);
        QFETCH(int, alarm_fori);
        QFETCH(QString, priority);
        QFETCH(bool, alert);
        // posts() is not called here, so the user has exactly the number of posts the row gives.
        // The alert needs exactly one.
        for (int i = 1; i <= posts; ++i)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active, alarm_fori) VALUES (1, ?, ?, ?, ?)"),
                        {i, ali, active, alarm_fori});
        // An answered item and another user's item never count.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no, girandeh, pasokh, olaviat) VALUES (1, 1, '1', ?, 'پاسخ', 'فوري'), (2, 1, '1', ?, '', 'فوري')"),
                    {ali, sara});
        if (!priority.isEmpty())
            conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no, girandeh, pasokh, olaviat) VALUES (3, 1, '1', ?, '', ?)"),
                        {ali, priority});
        // The name is passed with outer blanks, so a match shows that they do not count.
        QCOMPARE(alarm_waiting(*conn_, 1, QStringLiteral(" ") + ali + QStringLiteral(" ")), alert);
    }

    void alarm_ticks_data()
    {
        QTest::addColumn<short>("interval");
        QTest::addColumn<QString>("checks");   // one letter per tick: x checks, . waits
        QTest::newRow("interval 0 never checks") << short(0) << QStringLiteral("......");
        QTest::newRow("every minute") << short(1) << QStringLiteral(".xxxxx");
        // The first check comes after three full waits, on the fourth tick, and the next three
        // ticks later, on the seventh.
        QTest::newRow("every third minute") << short(3) << QStringLiteral("...x..x");
    }
    void alarm_ticks()
    {
        QFETCH(short, interval);
        QFETCH(QString, checks);
        // The counter belongs to the caller and carries the state from one tick to the next, so it
        // is set once before the loop. The length of the expected text decides how many ticks are
        // run.
        short ticks = 0;
        QString seen;
        for (int i = 0; i < checks.size(); ++i)
            seen += alarm_tick(ticks, interval) ? u'x' : u'.';
        QCOMPARE(seen, checks);
    }

    void recipient_rule_data()
    {
        QTest::addColumn<QStringList>("user_units");     // units of the mehdi's post
        QTest::addColumn<QString>("kind_text");
        QTest::addColumn<QStringList>("offered");
        // Posts: ali (unit A, kinds: incoming), sara (unit B, no kind list),
        // reza (unit A, inactive), mina (unit C, kinds: outgoing).
        const QString in = QStringLiteral("نامه وارده"), out = QStringLiteral("نامه صادره");
        const QString mina = QStringLiteral("مينا");
        // Without units the sender is limited by the kind alone: sara takes any kind, ali takes
        // incoming letters, mina is left out by her kind and reza by being inactive.
        QTest::newRow("no units, incoming") << QStringList{} << in << QStringList{sara, ali};
        QTest::newRow("no units, outgoing") << QStringList{} << out << QStringList{sara, mina};
        QTest::newRow("unit A, incoming") << QStringList{QStringLiteral("A")} << in << QStringList{ali};
        // Unit and kind must both fit. In unit A ali takes incoming letters only and reza is
        // inactive, so nobody is left.
        QTest::newRow("unit A, outgoing") << QStringList{QStringLiteral("A")} << out << QStringList{};
        QTest::newRow("units B and C, outgoing") << QStringList{QStringLiteral("B"), QStringLiteral("C")} << out << QStringList{sara, mina};
        // A unit stored twice must not offer its posts twice.
        QTest::newRow("unit A twice, incoming") << QStringList{QStringLiteral("A"), QStringLiteral("A")} << in << QStringList{ali};
    }
    void recipient_rule()
    {
        QFETCH(QStringList, user_units);
        QFETCH(QString, kind_text);
        QFETCH(QStringList, offered);
        const QString mina = QStringLiteral("مينا");
        struct post { QString name, unit; int active; QString kind; };
        // The order matters: mehdi is fifth and gets serial 5, which the unit rows below name as
        // their post. Moving him would leave those units on another post.
        const std::vector<post> posts{{ali, QStringLiteral("A"), 0, QStringLiteral("نامه وارده")},
                                      {sara, QStringLiteral("B"), 0, {}},
                                      {reza, QStringLiteral("A"), 1, {}},
                                      {mina, QStringLiteral("C"), 0, QStringLiteral("نامه صادره")},
                                      {mehdi, QStringLiteral("Z"), 0, {}}};
        int serial = 0;
        for (const post& p : posts) {
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active) VALUES (1, ?, ?, ?, ?)"),
                        {++serial, p.name, p.unit, p.active});
            // A post without such a row accepts all kinds, which is the case for sara, reza and
            // mehdi.
            if (!p.kind.isEmpty())
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, serial, radif, name, sanad) VALUES (1, ?, 1, ?, ?)"),
                            {serial, p.name, p.kind});
        }
        // Another company's units of a post of the same name restrict nothing here.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_vahead (company, serial, radif, name, vahead) VALUES (2, 1, 1, ?, 'Q')"), {mehdi});
        int radif = 0;
        for (const QString& unit : user_units)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_vahead (company, serial, radif, name, vahead) VALUES (1, 5, ?, ?, ?)"),
                        {++radif, mehdi, unit});
        QStringList got;
        // mehdi is left out of the list because he is offered to himself only when he has no
        // units; that case is checked separately below.
        for (const recipient_post& p : selectable_recipients(*conn_, 1, mehdi, kind_text))
            if (p.name != mehdi)
                got << p.name;
        QStringList want = offered;
        if (user_units.isEmpty()) {
            // The sender's own post (unit Z) is offered too when nothing restricts.
            QVERIFY(may_receive(*conn_, 1, mehdi, kind_text, mehdi));
        }
        // The order is compared too: sara comes before ali, although ali was stored first.
        QCOMPARE(got, want);
        // reza is refused for each row, including those where unit A would admit him, because his
        // post is inactive.
        QCOMPARE(may_receive(*conn_, 1, mehdi, kind_text, reza), false);
    }

    void rename_refused_while_the_name_owns_cartable_rows()
    {
        // One item is enough for both names: ali owns it as recipient and sara as sender. reza has
        // no part in it, and for company 2 it does not count.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no, girandeh, faras) VALUES (1, 1, '1', ?, ?)"), {ali, sara});
        QVERIFY(name_has_cartable_rows(*conn_, 1, ali));
        QVERIFY(name_has_cartable_rows(*conn_, 1, QStringLiteral(" ") + sara));
        QVERIFY(!name_has_cartable_rows(*conn_, 1, reza));
        QVERIFY(!name_has_cartable_rows(*conn_, 2, ali));
    }
};

// The moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file, not in a header.
KAVON_DB_TEST_MAIN(tst_referral_service)
#include "tst_referral_service.moc"
