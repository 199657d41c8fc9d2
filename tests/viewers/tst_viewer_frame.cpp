// The viewer frame, headless: what an opening writes and allows by the
// cartable list the item came from, the answer with its refusals and its
// rows byte for byte, the role's own writes inside the answer, the link
// checks in their order, and the settings row made once.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/settings_row.h"
#include "database/store/store_texts.h"
#include "tests/support/second_station.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/frame/viewer_rules.h"
#include "viewers/ledger/voucher_store.h"
#include "viewers/ledger/voucher_viewer.h"

using namespace kavon;
using namespace kavon::viewers;
using documents::captured_item;

namespace {

// A viewer of the voucher kind that declares its own role and links.
viewer_descriptor test_viewer(viewer_role role = viewer_role::answering)
{
    // Everything not overwritten below keeps the voucher viewer's value, so a test that opens this
    // descriptor on 12 still finds the seeded voucher. Each call returns a fresh copy that a test
    // may change further, such as setting missing_message or approve, without touching voucher_.
    viewer_descriptor d = ledger::voucher_viewer();
    d.form = QStringLiteral("test_viewer");
    d.parts = {};
    d.show = {};
    d.role = role;
    return d;
}

viewer_link test_link(link_order order)
{
    // The link takes its number from the field anbar of the row handed to follow(), looks it up as
    // serial in stock_book and opens stock_resid_view. The {1} narrows the lookup to one document
    // kind: in links() number 3 is stored under kind 1 and opens, while 8 is stored under kind 2
    // and counts as missing.
    return {QStringLiteral("SSCommand1"), QStringLiteral("..."), QStringLiteral("anbar"),
            {{QStringLiteral("stock_resid_view"), QStringLiteral("stock_book"), QStringLiteral("serial"), {1}, {}}},
            {}, order};
}

} // namespace

// Qt Test pairs a slot named x_data with x and runs x once for each row of the table. init() runs
// before every one of these runs, so a test can compare absolute row counts and serials without
// regard to the rows before it.
class tst_viewer_frame : public QObject {
    Q_OBJECT

    test::viewer_ground g_;
    // Shared by the tests and, in the two-station tests, read from a second thread as well. That
    // holds up because nothing writes to it after construction; a test that needs a changed
    // descriptor must work on its own copy from test_viewer().
    viewer_descriptor voucher_ = ledger::voucher_viewer();

    // Counts over the whole table with no filter on user or document, so the result means "written
    // by this test" only because init() has just reset the ground.
    int seen_rows() const { return g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'رويت'")); }
    // A reply is an inbox row whose no is '0'. The seeded item does not match that, which is why
    // the count is 0 after a refused answer although the inbox already holds one row.
    int replies() const { return g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")); }

private slots:
    // Runs once before the first test, so all tests share this one connection. Whatever a test
    // leaves uncommitted on it would reach the next one, which is why the transactions below live
    // in their own blocks.
    void initTestCase() { g_.open(); }
    void init()
    {
        // The reset has to come before the seeding, or the seeded rows would go with the rest.
        // Afterwards the inbox holds one item, serial 5, on voucher 12.
        g_.reset();
        g_.seed_voucher();
    }

    // Opening: the seen row only for an item of this kind and document; the
    // answer only from the received and the substitute lists; the earlier
    // answer from the answered and the sent lists.
    void opening_data()
    {
        // The first five columns are input, the last three the expected result. With has_item
        // false no item is built, so tab, kind and sanad of that row have no effect.
        QTest::addColumn<bool>("has_item");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("sanad");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("earlier");
        const QString earlier = QStringLiteral("قبلا تاييد شد");
        QTest::newRow("received list") << true << 0 << 13 << qint64(12) << qint64(12) << true << true << QString();
        QTest::newRow("substitute list") << true << 3 << 13 << qint64(12) << qint64(12) << true << true << QString();
        // The list changes the answer but not the seen row: from tab 1 or 2 the opening is still
        // logged as seen, while answering is off and the earlier answer is offered for display.
        QTest::newRow("answered list") << true << 1 << 13 << qint64(12) << qint64(12) << true << false << earlier;
        QTest::newRow("sent list") << true << 2 << 13 << qint64(12) << qint64(12) << true << false << earlier;
        QTest::newRow("link, no item") << false << 0 << 13 << qint64(0) << qint64(12) << false << false << QString();
        // Here number and key are both 12 and the voucher exists, so the kind, 14 against 13, is
        // the single reason for writing nothing. The next row does the same for the number, with
        // 99 against 12.
        QTest::newRow("item of another kind") << true << 0 << 14 << qint64(12) << qint64(12) << false << false << QString();
        QTest::newRow("item of another number") << true << 0 << 13 << qint64(99) << qint64(12) << false << false << QString();
        // Item and key agree on 40, but there is no such voucher: a matching item alone must not
        // produce a seen row or allow an answer.
        QTest::newRow("voucher missing") << true << 0 << 13 << qint64(40) << qint64(40) << false << false << QString();
        // An item without a number carries 0, which equals the key 0. The equality must not count
        // as a match, since no document stands behind it.
        QTest::newRow("item on voucher 0") << true << 0 << 13 << qint64(0) << qint64(0) << false << false << QString();
    }

    void opening()
    {
        QFETCH(bool, has_item);
        QFETCH(int, tab);
        QFETCH(int, kind);
        QFETCH(qint64, sanad);
        QFETCH(qint64, key);
        QFETCH(bool, seen);
        QFETCH(bool, answer);
        QFETCH(QString, earlier);
        std::optional<captured_item> item;
        // 5 is the serial of the seeded inbox item. The earlier answer travels inside the captured
        // item, so the text expected from earlier_answer() is the one put in here.
        if (has_item)
            item = test::captured(tab, 5, sanad, kind, earlier);
        viewer_rules rules(voucher_, *g_.conn, test::viewer_actor(), true);
        QCOMPARE(rules.open(item, key), QString());   // the voucher viewer says nothing of a missing voucher
        QCOMPARE(rules.seen_written(), seen);
        // Counting the table next to asking the object shows that seen_written() tells the truth
        // and that one opening writes one row, not two.
        QCOMPARE(seen_rows(), seen ? 1 : 0);
        QCOMPARE(rules.answer_enabled(), answer);
        QCOMPARE(rules.earlier_answer(), earlier);
        // Two blanks stand before 12: one belongs to the sentence, the other leads the number. A
        // change in how the number is formatted shows up here.
        if (seen)
            QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM kavon_carbar_control")),
                     QStringLiteral(" سند حسابداري به شماره پيگيري  12 ارجاع شده از علي"));
        // Whether the document is found depends on the key and not on the item. With key 12 it is
        // loaded even for a plain link or an item of another kind, so the viewer can show it
        // without offering an answer.
        QCOMPARE(rules.document().found, key == 12);
        // Nothing of the document's own is written.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 1);
    }

    // A viewer that says so names the missing document; the settings row is
    // made when missing, once.
    void missing_document_and_settings_row()
    {
        viewer_descriptor d = test_viewer();
        d.missing_message = true;
        viewer_rules rules(d, *g_.conn, test::viewer_actor(), true);
        // The seeded ground has voucher 12 but no 40. The same opening with voucher_ returns an
        // empty text, as opening() checks, so the sentence comes from missing_message.
        QCOMPARE(rules.open(std::nullopt, 40), QStringLiteral(" شماره سند  40 وجود ندارد "));
        // The settings row is there although the document was not found, so making it must not
        // depend on a successful load.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM hasab_setup WHERE company = 1")), 1);
        QCOMPARE(rules.settings(QStringLiteral("hasab_setup")).text(QStringLiteral("title_green")), QStringLiteral("مدير مالي"));
        // A new object has no memory of the first opening. The count staying at 1 therefore shows
        // that the existing row is looked up in the database and not remembered in viewer_rules.
        viewer_rules again(d, *g_.conn, test::viewer_actor(), true);
        again.open(std::nullopt, 12);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM hasab_setup WHERE company = 1")), 1);
    }

    // Two stations opening at once make one settings row: the second waits
    // on the company's settings lock and then finds the row.
    void settings_row_made_once_by_two_stations()
    {
        // Handed to the second station to report an error from its thread. It is declared outside
        // the block and read after wait() has returned, so the two threads never use it at the
        // same time.
        QString failure;
        {
            // Keeps the settings lock taken by load() until commit(). Without the surrounding
            // transaction the first station could be finished before the second one starts, and
            // the test would no longer show any waiting.
            transaction tx(*g_.conn);
            store::settings_decl d;
            d.table = QStringLiteral("hasab_setup");
            store::settings_row(d, documents::login_of(*g_.conn, test::viewer_actor())).load();
            // The second station needs its own connection, because a lock does not hold back the
            // connection that owns it. The lambda uses conn2 throughout and never g_.conn, which
            // belongs to the test's thread.
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules(voucher_, conn2, test::viewer_actor(), true).open(std::nullopt, 12);
            });
            // The commit must come before wait(): the other thread is blocked on the lock held
            // here, so waiting first would run into the 60 second limit and fail.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM hasab_setup WHERE company = 1")), 1);
    }

    // The answer: refusals keep the viewer open and write nothing; an item
    // of another document closes it unwritten; approval and rejection
    // write the line, the item, the reply and the log row.
    void answering_data()
    {
        // The column ok holds the expected approval mark as well as the outcome: 1 for approved, 0
        // for rejected, and a negative value for an answer that is refused.
        QTest::addColumn<bool>("approve");
        QTest::addColumn<bool>("reject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("item_sanad");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("ok");   // -1: nothing written
        QTest::newRow("no tick") << false << false << QStringLiteral("پاسخ") << qint64(12) << viewer_texts::no_choice << false << -1;
        // The text is judged after trimming, so three blanks count as no text and give the same
        // refusal as an empty box would.
        QTest::newRow("blanks only") << true << false << QStringLiteral("   ") << qint64(12) << viewer_texts::no_text << false << -1;
        // Together with the last row this fixes the limit: 500 characters are stored, 501 are
        // refused as a whole and not cut to fit.
        QTest::newRow("501 characters") << true << false << QString(501, u'ب') << qint64(12) << store::texts::invalid_value
                                        << false << -1;
        // The blanks at both ends are there on purpose: the answer must be stored without them,
        // and the checks compare against the trimmed text.
        QTest::newRow("approve") << true << false << QStringLiteral(" سند تاييد شد ") << qint64(12) << QString() << true << 1;
        QTest::newRow("reject") << false << true << QStringLiteral("عدم تاييد سند") << qint64(12) << QString() << true << 0;
        QTest::newRow("500 characters") << true << false << QString(500, u'ب') << qint64(12) << QString() << true << 1;
    }

    void answering()
    {
        QFETCH(bool, approve);
        QFETCH(bool, reject);
        QFETCH(QString, text);
        QFETCH(qint64, item_sanad);
        QFETCH(QString, message);
        QFETCH(bool, closes);
        QFETCH(int, ok);
        viewer_rules rules(voucher_, *g_.conn, test::viewer_actor(), true);
        // Tab 0 with an item on the opened voucher makes the answer available in all rows, so a
        // refusal further down comes from the ticks or the text and not from the opening.
        rules.open(test::captured(0, 5, item_sanad), 12);
        QVERIFY(rules.answer_enabled());
        const answer_result out = rules.answer(approve, reject, text);
        QCOMPARE(out.message, message);
        QCOMPARE(out.closes, closes);
        QCOMPARE(out.written, ok >= 0);
        // For a refusal, the places an answer would touch are checked to be unchanged: the item
        // has no text, there is no reply and no log row. The checks after this block need a
        // written answer, hence the early return.
        if (ok < 0) {
            QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 5")), QString());
            QCOMPARE(replies(), 0);
            QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'پاسخ'")), 0);
            return;
        }
        const QString stored = text.trimmed();
        // The same text goes to two places, the referral line in kavon_auto_arja and the item in
        // Kavon_inbox. They are tied by the item's serial, 5, and must agree.
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM kavon_auto_arja WHERE inbox = 5 AND no = 13")), stored);
        QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE inbox = 5 AND no = 13")), ok);
        QCOMPARE(g_.text(QStringLiteral("SELECT person_pasokh FROM kavon_auto_arja WHERE inbox = 5")), test::recipient);
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 5")), stored);
        QCOMPARE(replies(), 1);
        // The values are read by position below, so the order of the columns in this SELECT and
        // the indexes 0 to 8 have to change together.
        const auto reply = g_.conn->rows(QStringLiteral("SELECT serial, sanad, girandeh, faras, olaviat, aghdam, pasokh2, "
                                                        "mozoh, return_date FROM Kavon_inbox WHERE no = '0'"));
        // The seeded item has serial 5, so the reply takes the next one, 6. Another inbox row
        // added to the seeding would shift this number.
        QCOMPARE(reply[0].at(0).toLongLong(), 6);
        QCOMPARE(reply[0].at(1).toLongLong(), 12);
        // The direction turns round: the sender of the item receives the reply, and the recipient
        // who answered stands as its origin.
        QCOMPARE(reply[0].at(2).toString(), test::sender);
        QCOMPARE(reply[0].at(3).toString(), test::recipient);
        QCOMPARE(reply[0].at(4).toString(), QStringLiteral("فوري"));
        QCOMPARE(reply[0].at(5).toString(), QStringLiteral("سند حسابداري به شماره پيگيري 12 پاسخ داده شد "));
        QCOMPARE(reply[0].at(6).toString(), stored);
        QCOMPARE(reply[0].at(7).toString(), QStringLiteral("بررسي سند"));
        // An empty date is stored as the blank date mask with its slashes, not as an empty string,
        // so the comparison must keep the blanks exactly.
        QCOMPARE(reply[0].at(8).toString(), QStringLiteral("    /  /  "));
        QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'پاسخ'")),
                 QStringLiteral(" سند حسابداري به شماره پيگيري  12 ارسال شده از علي"));
        // A written answer switches answering off in the same object, so pressing the button again
        // before the viewer closes cannot add a second reply.
        QVERIFY(!rules.answer_enabled());
    }

    // An answer on a viewer opened for another document or with no item
    // closes it and writes nothing.
    void answer_for_another_document_closes()
    {
        viewer_rules rules(voucher_, *g_.conn, test::viewer_actor(), true);
        rules.open(std::nullopt, 12);
        const answer_result out = rules.answer(true, false, QStringLiteral("تاييد"));
        // Closing does not mean written. This case closes with neither a message nor a write,
        // while a refusal has a message and stays open, so a caller has to look at closes and
        // written separately.
        QVERIFY(out.closes);
        QVERIFY(!out.written);
        QVERIFY(out.message.isEmpty());
        QCOMPARE(replies(), 0);
    }

    // The item answered meanwhile at another station: the second answer
    // waits on the first, is refused and writes nothing; the viewer stays
    // open. Two items answered at once take two reply serials.
    void answered_meanwhile_elsewhere_data()
    {
        QTest::addColumn<bool>("same_item");
        QTest::newRow("the same item") << true;
        QTest::newRow("two items") << false;
    }

    void answered_meanwhile_elsewhere()
    {
        QFETCH(bool, same_item);
        // Adds a second item, serial 7, on the same voucher and for the same recipient. It is
        // present in both rows of the table, but the second station uses it only in "two items".
        test::referral_rows::refer(*g_.conn, 1, 13, 12, 7, QStringLiteral("رضا"), test::recipient);
        viewer_rules mine(voucher_, *g_.conn, test::viewer_actor(), true);
        mine.open(test::captured(0, 5, 12), 12);
        answer_result first, second;
        QString failure;
        {
            // Holds the first answer uncommitted while the second station starts, so that both are
            // under way at once. answer() has to work inside a transaction that is already open.
            transaction tx(*g_.conn);
            first = mine.answer(true, false, QStringLiteral("اول"));
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules theirs(voucher_, conn2, test::viewer_actor(), true);
                // The item is handed over as the list showed it, still unanswered. The opening
                // therefore allows an answer, and the refusal must come from checking the item
                // again inside answer().
                theirs.open(test::captured(0, same_item ? 5 : 7, 12), 12);
                second = theirs.answer(false, true, QStringLiteral("دوم"));
            });
            // Releases the second station, which waits on the first answer. Only after wait() may
            // second and failure be read, because the other thread writes them.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(first.written);
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 5")), QStringLiteral("اول"));
        if (same_item) {
            QVERIFY(!second.written);
            QVERIFY(!second.closes);
            QCOMPARE(second.message, documents::referral_texts::answered_no_answer);
            QCOMPARE(replies(), 1);
            // The first station approved and the second tried to reject. A mark of 1 shows that
            // the late answer did not overwrite the line, which would have left 0.
            QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE inbox = 5")), 1);
        } else {
            QVERIFY(second.written);
            QCOMPARE(replies(), 2);
            // Both replies are numbered at nearly the same moment. Two rows with two distinct
            // serials show that the second station did not take the number the first had already
            // used.
            QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM Kavon_inbox WHERE no = '0'")), 2);
            QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE inbox = 7")), 0);
        }
    }

    // The request approver's writes run inside the answer: approved, they
    // are kept with it; a failing write rolls everything back and the
    // viewer closes with the failure to report.
    void approver_writes_inside_the_answer_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("kept") << false;
        QTest::newRow("injected failure") << true;
    }

    void approver_writes_inside_the_answer()
    {
        QFETCH(bool, fails);
        viewer_descriptor d = test_viewer(viewer_role::request_approver);
        // The callback gets the connection on which the answer is being written, so its UPDATE
        // belongs to the same transaction. fails is captured by value because the descriptor keeps
        // the function for a later call.
        d.approve = [fails](connection& conn, const approval_context& a) {
            conn.exec(QStringLiteral("UPDATE hasab_sanad SET person_ok = ? WHERE company = 1 AND paygir = ?"),
                      {a.answer, a.key});
            // Thrown after the UPDATE on purpose: the rollback then has a finished write to undo,
            // and person_ok must be empty again afterwards.
            if (fails)
                throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected"));
        };
        viewer_rules rules(d, *g_.conn, test::viewer_actor(), true);
        rules.open(test::captured(0, 5, 12), 12);
        // A request viewer writes no seen row.
        QCOMPARE(seen_rows(), 0);
        const answer_result out = rules.answer(true, false, QStringLiteral("تاييد"));
        // The viewer closes either way. What tells the cases apart is written and failure: kept
        // gives true and no failure, the injected error gives false and a failure for the caller
        // to show.
        QVERIFY(out.closes);
        QCOMPARE(out.written, !fails);
        QCOMPARE(out.failure.has_value(), fails);
        QCOMPARE(g_.text(QStringLiteral("SELECT person_ok FROM hasab_sanad WHERE paygir = 12")),
                 fails ? QString() : QStringLiteral("تاييد"));
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 5")),
                 fails ? QString() : QStringLiteral("تاييد"));
        // Reply, item text, log row and the approver's own column are checked together, since a
        // rollback that missed one of them would leave a half-written answer.
        QCOMPARE(replies(), fails ? 0 : 1);
        QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'پاسخ'")),
                 fails ? QString() : QStringLiteral(" سند حسابداري به شماره پيگيري  12 ارسال شده از علي"));
    }

    // A goods request approved from its viewer: the lines as shown (1, 2,
    // a line without its item, 4) are stored as 1, 2 and 4, their own
    // columns kept; amounts rounded as the descriptor says; rejected, only
    // the answer is written, and the history only with its option.
    void approves_a_request_data()
    {
        QTest::addColumn<int>("round");
        QTest::addColumn<bool>("history_on_rejection");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("history");
        // The enum is carried as an int because a test column needs a type known to Qt's meta-type
        // system; the test turns it back with rounding(round).
        const int away = int(rounding::half_away_from_zero);
        const int even = int(rounding::half_to_even);
        QTest::newRow("approved, half away from zero") << away << false << true << QStringLiteral("1.01") << 1;
        QTest::newRow("approved, half to even") << even << false << true << QStringLiteral("1.00") << 1;
        // 7.00 is the quantity the request was stored with. A rejection must leave it alone, even
        // though the viewer hands over lines with other amounts.
        QTest::newRow("rejected") << away << false << false << QStringLiteral("7.00") << 0;
        QTest::newRow("rejected, history on rejection") << away << true << false << QStringLiteral("7.00") << 1;
    }

    void approves_a_request()
    {
        QFETCH(int, round);
        QFETCH(bool, history_on_rejection);
        QFETCH(bool, approve);
        QFETCH(QString, quantity);
        QFETCH(int, history);
        test::put_row(*g_.conn, QStringLiteral("stock_request"),
                      {{QStringLiteral("serial"), 31}, {QStringLiteral("date"), QStringLiteral("1403/05/01")},
                       {QStringLiteral("person"), QStringLiteral("p1")}, {QStringLiteral("tayid"), 0},
                       {QStringLiteral("tayid_date"), QStringLiteral("    /  /  ")}, {QStringLiteral("batel"), 0},
                       {QStringLiteral("company"), 1}});
        // Three lines are stored but four are shown below, so saving has to change 1 and 2, drop 3
        // and add 4. The column dish is not among the shown fields, which makes it the witness
        // that a line's other columns survive.
        for (const int radif : {1, 2, 3})
            test::put_row(*g_.conn, QStringLiteral("stock_request_radif"),
                          {{QStringLiteral("serial"), 31}, {QStringLiteral("radif"), radif}, {QStringLiteral("quantity"), 7},
                           {QStringLiteral("quantity_ok"), 7}, {QStringLiteral("part"), QStringLiteral("P%1").arg(radif)},
                           {QStringLiteral("center"), QString()}, {QStringLiteral("projeh"), QString()},
                           {QStringLiteral("gharar"), QString()}, {QStringLiteral("description"), QString()},
                           {QStringLiteral("company"), 1}, {QStringLiteral("dish"), QStringLiteral("ظرف %1").arg(radif)}});
        // The item is serial 9 with kind number 20 on request 31. captured() below must repeat
        // these values, or the opening would not match the item and no answer would be allowed.
        test::referral_rows::refer(*g_.conn, 1, 20, 31, 9, test::sender, test::recipient);
        // The items the approved lines name stand in the item master.
        for (const char* part : {"P1", "P2", "P3", "P4"})
            test::put_row(*g_.conn, QStringLiteral("stock_part"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QString::fromLatin1(part)}});

        viewer_descriptor d;
        d.form = QStringLiteral("request_test_viewer");
        d.kind = QStringLiteral("goods_request");
        d.role = viewer_role::request_approver;
        d.pictures = false;
        // The loader reports the document as found without reading anything, so this test depends
        // on the approval's writes and not on a particular viewer's queries.
        d.load = [](connection&, short, qint64 key) {
            viewer_document doc;
            doc.found = true;
            doc.key = doc.serial = key;
            return doc;
        };
        viewers::request_approval a =
            viewers::goods_request_approval(QStringLiteral("stock_request"), QStringLiteral("stock_request_radif"));
        a.round = rounding(round);
        a.history_on_rejection = history_on_rejection;
        // The history row is counted below under no_sanad = 10, and the answer's log row is looked
        // for in the family_log table. Both checks follow these two settings.
        a.history_kind = 10;
        a.family_log = QStringLiteral("stock_carbar_control");
        d.approval = a;

        viewer_rules rules(d, *g_.conn, test::viewer_actor(), true);
        rules.open(test::captured(0, 9, 31, 20), 31);
        QVERIFY(rules.answer_enabled());
        // Amounts are passed as text, as a grid would show them. That matters for 1.005: as a
        // double it lies slightly under the half and would round to 1.00 in either mode.
        const auto line = [](const char* part, const char* amount) {
            return kit::field_row{{QStringLiteral("part"), QString::fromLatin1(part)},
                                  {QStringLiteral("quantity"), QString::fromLatin1(amount)},
                                  {QStringLiteral("quantity_ok"), QString::fromLatin1(amount)},
                                  {QStringLiteral("description"), QStringLiteral(" شرح ")}};
        };
        // The third line has a part made of blanks, so its amount 5 must not be stored. The fourth
        // keeps its place as radif 4 and does not move up to 3.
        const std::vector<kit::field_row> shown = {line("P1", "1.005"), line("P2", "2"), line("  ", "5"), line("P4", "4")};
        // The ticks are opposites, so exactly one is set. The shown lines are passed by pointer in
        // both cases, also on rejection, where they must be ignored.
        const answer_result out = rules.answer(approve, !approve, approve ? QStringLiteral("تاييد") : QStringLiteral("رد"), &shown);
        QVERIFY2(out.written, qPrintable(out.message + (out.failure ? out.failure->description() : QString())));

        QCOMPARE(g_.count(QStringLiteral("SELECT tayid FROM stock_request WHERE serial = 31")), approve ? 1 : 0);
        QCOMPARE(g_.text(QStringLiteral("SELECT attach_ok FROM stock_request WHERE serial = 31")),
                 approve ? QStringLiteral("تاييد") : QString());
        const auto rows = g_.conn->rows(QStringLiteral("SELECT radif, part, quantity, dish, description FROM stock_request_radif "
                                                       "WHERE company = 1 AND serial = 31 ORDER BY radif"));
        QStringList stored;
        for (const QVariantList& r : rows)
            stored << QStringLiteral("%1 %2 %3 %4 %5").arg(r.at(0).toInt()).arg(r.at(1).toString().trimmed(),
                                                       QString::number(r.at(2).toDouble(), 'f', 2),
                                                       r.at(3).toString().trimmed(), r.at(4).toString().trimmed());
        if (approve)
            QCOMPARE(stored, (QStringList{QStringLiteral("1 P1 %1 ظرف 1 شرح").arg(quantity), "2 P2 2.00 ظرف 2 شرح",
                                          "4 P4 4.00  شرح"}));
        else
            QCOMPARE(stored, (QStringList{"1 P1 7.00 ظرف 1 ", "2 P2 7.00 ظرف 2 ", "3 P3 7.00 ظرف 3 "}));
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_sanad_save WHERE sanad = 31 AND no_sanad = 10")), history);
        QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM stock_carbar_control")),
                 QStringLiteral(" درخواست کالا به شماره سريال  31 ارسال شده از علي پاسخ داده شد "));
        QCOMPARE(g_.text(QStringLiteral("SELECT amal FROM stock_carbar_control")), QStringLiteral("پاسخ"));
    }

    // Rounding of a request's amounts, on the value's own digits.
    void two_decimal_rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("even");
        // A true tie: the digit after the second decimal is 5 with nothing behind it. Away from
        // zero gives 1.01, while half to even keeps 1.00 because 0 is even.
        QTest::newRow("1.005") << "1.005" << "1.01" << "1.00";
        // Also a tie, but here the second decimal is 1, which is odd, so both modes go up to 1.02.
        QTest::newRow("1.015") << "1.015" << "1.02" << "1.02";
        // The digit behind the 5 puts the value past the half, so this is no tie and the mode
        // makes no difference.
        QTest::newRow("1.0051") << "1.0051" << "1.01" << "1.01";
        // For a negative tie, away from zero means the larger magnitude, -2.13, and not the larger
        // value; half to even stays at the even 2.
        QTest::newRow("-2.125") << "-2.125" << "-2.13" << "-2.12";
        // Grouping commas are dropped before the number is read, and the result comes back without
        // them, filled up to two decimals.
        QTest::newRow("grouped") << "1,234.5" << "1234.50" << "1234.50";
        QTest::newRow("not a number") << "abc" << "0.00" << "0.00";
    }

    void two_decimal_rounding()
    {
        QFETCH(QString, value);
        QFETCH(QString, away);
        QFETCH(QString, even);
        QCOMPARE(two_decimals(value, rounding::half_away_from_zero), away);
        QCOMPARE(two_decimals(value, rounding::half_to_even), even);
    }

    // Links: a number not 0 must exist, then the right, then 0 does
    // nothing (0 without the right is refused); the silent order says
    // nothing without the right or with 0, then names what is missing.
    void links_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opens");
        const int checked = int(link_order::exists_then_right);
        const int silent = int(link_order::right_then_exists_silent);
        QTest::newRow("0") << checked << qint64(0) << true << QString() << false;
        // With no number to look up, the first order still asks for the right and refuses. The
        // "zero first" row with the same input stays silent, and that is the whole difference
        // between the two orders.
        QTest::newRow("0 without the right") << checked << qint64(0) << false << viewer_texts::no_view_right << false;
        QTest::newRow("missing") << checked << qint64(8) << true << viewer_texts::link_missing << false;
        // Both checks would fail here, so the message shows which one runs first: existence, then
        // the right.
        QTest::newRow("missing without the right") << checked << qint64(8) << false << viewer_texts::link_missing << false;
        QTest::newRow("no right") << checked << qint64(3) << false << viewer_texts::no_view_right << false;
        QTest::newRow("ok") << checked << qint64(3) << true << QString() << true;
        QTest::newRow("silent 0") << silent << qint64(0) << true << QString() << false;
        // Number 8 is missing too, but the right is tested first in this order and its failure
        // says nothing, so the missing number is not mentioned.
        QTest::newRow("silent without the right") << silent << qint64(8) << false << QString() << false;
        QTest::newRow("silent missing") << silent << qint64(8) << true << viewer_texts::link_missing << false;
        QTest::newRow("silent ok") << silent << qint64(3) << true << QString() << true;
        const int zero_first = int(link_order::zero_then_exists_then_right);
        QTest::newRow("zero first: 0 without the right") << zero_first << qint64(0) << false << QString() << false;
        QTest::newRow("zero first: missing without the right")
            << zero_first << qint64(8) << false << viewer_texts::link_missing << false;
        QTest::newRow("zero first: no right") << zero_first << qint64(3) << false << viewer_texts::no_view_right << false;
        QTest::newRow("zero first: ok") << zero_first << qint64(3) << true << QString() << true;
    }

    void links()
    {
        QFETCH(int, order);
        QFETCH(qint64, number);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QFETCH(bool, opens);
        test::stock_rows::document(*g_.conn, 1, 1, 3);
        test::stock_rows::document(*g_.conn, 1, 2, 8);   // an issue: not the receipt looked for
        viewer_descriptor d = test_viewer(viewer_role::display_only);
        // The last argument is the user's view right, which the other tests pass as true. Here it
        // comes from the table and decides the outcome of follow().
        viewer_rules rules(d, *g_.conn, test::viewer_actor(), right);
        rules.open(std::nullopt, 12);
        // The number is read from the row given here under the name anbar, the field test_link()
        // declares. The voucher opened above does not supply it.
        const link_result out = rules.follow(test_link(link_order(order)), {{QStringLiteral("anbar"), number}});
        QCOMPARE(out.message, message);
        QCOMPARE(out.form.isEmpty(), !opens);
        if (opens) {
            QCOMPARE(out.form, QStringLiteral("stock_resid_view"));
            QCOMPARE(out.key, number);
        }
    }

    // The change history of the voucher's serial, oldest first; the
    // referral history of its tracking number with the approval ticks.
    void histories()
    {
        // The newer entry is stored first, so a result in order of insertion would fail. The third
        // entry, on serial 71, must not appear: opening tracking number 12 leads to the voucher
        // with serial 70.
        test::ledger_rows::history(*g_.conn, 1, 70, QStringLiteral("سارا"), QStringLiteral("اصلاح"), QStringLiteral("1403/05/11  10:00:00 "));
        test::ledger_rows::history(*g_.conn, 1, 70, QStringLiteral("رضا"), QStringLiteral("ثبت"), QStringLiteral("1403/05/10  09:00:00 "));
        test::ledger_rows::history(*g_.conn, 1, 71, QStringLiteral("ناصر"), QStringLiteral("ثبت"), QStringLiteral("1403/05/10  09:00:00 "));
        viewer_rules rules(voucher_, *g_.conn, test::viewer_actor(), true);
        rules.open(std::nullopt, 12);
        const std::vector<change_row> rows = rules.change_history();
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].carbar, QStringLiteral("رضا"));
        QCOMPARE(rows[1].amal, QStringLiteral("اصلاح"));
    }
};

// The test class with Q_OBJECT sits in a source file, so the moc output has to be included at the
// end; without it the class's meta-object would be undefined at link time.
KAVON_DB_TEST_MAIN(tst_viewer_frame)
#include "tst_viewer_frame.moc"
