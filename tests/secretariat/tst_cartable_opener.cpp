// Opening and withdrawing cartable items on the engine under test: the
// view and the item each kind opens from each list, the seen marks, the
// business documents looked for first, and the sender's withdrawal per kind.
#include <QtTest>

#include "database/connection.h"
#include "documents/cartable/cartable_lists.h"
#include "documents/cartable/cartable_opener.h"
#include "documents/referral/referral_service.h"
#include "secretariat/cartable/cartable_views.h"
#include "tests/documents/cartable_fixture.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using namespace kavon::secretariat::cartable_views;

namespace {

// The tests run as mehdi: he is the recipient when items are opened and the sender when they are
// withdrawn. ali is the sender of opened items and the other sender in the withdrawal test, and
// sara is a third person. Names are compared code unit by code unit, so they must keep the Arabic
// yeh used here; a Persian yeh looks alike but would not match.
const QString mehdi = QStringLiteral("مهدي");
const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");

referral_actor actor(const QString& name) { return {1, 5, name, QStringLiteral("1404/01/10")}; }

// The item as list `tab` shows it.
captured_item shown(int tab, const QString& code, qint64 sanad = 7, const QString& status = {})
{
    // pasokh is left unset, so the item counts as unanswered. Serial 1 is the item sent_item()
    // stores, and the default sanad 7 matches the daftar_num of its referral line and the serial
    // of the notice text, so captured and stored data meet without further setup.
    captured_item i;
    i.tab = tab;
    i.serial = 1;
    i.sanad = sanad;
    // The item carries the kind's text for that list, not its code, so the opener has to work back
    // from what the grid shows. The text may differ between lists for one code, which is why the
    // tab goes in as well.
    i.no = kind_text(code, cartable_list(tab));
    i.faras = ali;
    i.status = status;
    i.aghdam = QStringLiteral("اقدام");
    // Worded differently from the pasokh2 that sent_item() stores, so a message's text reveals
    // whether it was built from the captured row or read from the database.
    i.pasokh2 = QStringLiteral("پاسخ قبلي");
    return i;
}

} // namespace

// One database serves the whole run: the tables are created once, and the rows are emptied before
// every test function and every data row. That is why each test can use fixed serials and count
// rows without narrowing the query.
class tst_cartable_opener : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // wipe() takes no connection and so depends on create() having run first. Being declared after
    // conn_, the fixture is also destroyed before it, while the connection still exists.
    test::tables_fixture fixture_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Item 1 from ali to `to`, with its referral line where its kind has one.
    void sent_item(const QString& code, const QString& to = mehdi, const QString& status = {})
    {
        test::item_row r;
        r.serial = 1;
        r.no = code;
        r.girandeh = to;
        r.faras = ali;
        r.status = status;
        r.pasokh2 = QStringLiteral("پاسخ ذخيره شده");
        test::add_item(*conn_, r);
        // The line starts with an empty pasokh and the person_pasokh 'قبلي', so a later check can
        // tell a line that was rewritten from one left alone. The kind goes in as a number, and a
        // code that is not numeric would become 0.
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, company, no, inbox, mahal, faras, pasokh, "
                                   "person_pasokh) VALUES (7, 0, 1, ?, 1, ?, ?, '', 'قبلي')"),
                    {code.toInt(), to, ali});
    }

private slots:
    void initTestCase()
    {
        // The views expected for the cartable's own kinds come from this registration, so it has
        // to precede the first open().
        register_cartable_views();
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::cartable_tables);
    }
    void init() { fixture_.wipe(); }

    void views_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("view");    // blank: nothing opens
        QTest::addColumn<bool>("item_view");  // modal view of the cartable's kinds with the captured item
        // These kinds need only their code to find a view. Kind 3 is handled apart because its
        // status decides. Each tab gets 8 rows from this list, 3 for kind 3 and 5 for the kinds
        // without a view, which makes 16 per tab and 64 in all.
        const QList<QPair<QString, QString>> views = {
            {"1", "kavon_auto_sanad_nameh_in"}, {"2", "kavon_auto_sanad_nameh_out"}, {"4", "kavon_auto_sanad_baygan"},
            {"5", "kavon_auto_sanad_car"},      {"6", "kavon_auto_sanad_fax"},       {"10", "kavon_auto_sanad_email"},
            {"11", "kavon_auto_sanad_fish"},    {"12", "kavon_auto_sanad_nameh"}};
        for (int tab = 0; tab <= 3; ++tab) {
            for (const auto& [code, view] : views)
                QTest::addRow("tab %d kind %s", tab, qPrintable(code)) << tab << code << QString() << view << true;
            // Qt Test stores a plain literal as a QString, so "3" and "1" fit their QString
            // columns without a wrapper.
            QTest::addRow("tab %d internal referral", tab) << tab << "3" << "1" << "kavon_auto_sanad_nameh_int_arja" << true;
            QTest::addRow("tab %d internal copy", tab) << tab << "3" << "2" << "kavon_auto_sanad_nameh_int_copy" << true;
            // Status 1 selects the referral view and 2 the copy view; another value such as 7
            // falls through to no view instead of defaulting to one of them.
            QTest::addRow("tab %d internal, other status", tab) << tab << "3" << "7" << QString() << false;
            for (const char* none : {"8", "28", "29", "30", "31"})
                QTest::addRow("tab %d kind %s", tab, none) << tab << none << QString() << QString() << false;
        }
    }
    // Each kind of the cartable opens its view with the captured item; kinds
    // without a view open nothing.
    void views()
    {
        QFETCH(int, tab);
        QFETCH(QString, code);
        QFETCH(QString, status);
        QFETCH(QString, view);
        QFETCH(bool, item_view);
        // Nothing is inserted here, so the cartable tables are empty: these kinds must open from
        // the captured item alone, without finding its stored row.
        const captured_item item = shown(tab, code, 7, status);
        const cartable_opening o = cartable_opener(*conn_, actor(mehdi)).open(item);
        QCOMPARE(o.view, view);
        QCOMPARE(o.item_view, item_view);
        // Holds for the rows with a blank view too: a kind without a view ends quietly, with no
        // text for the user and no seen mark.
        QVERIFY(o.message.isEmpty() && o.notice.isEmpty() && !o.marked);
        if (item_view) {
            // The item travels inside a QVariant, and value() gives a default-constructed item if
            // the stored type differs. Comparing fields therefore checks both the argument's key
            // and its type.
            const auto passed = o.args.value(captured_item_arg).value<captured_item>();
            QCOMPARE(passed.serial, item.serial);
            QCOMPARE(passed.tab, tab);
            QCOMPARE(passed.no, item.no);
        }
    }

    // A row already answered or seen opens nothing from the row button.
    void answered_rows_open_nothing()
    {
        // Kind 1 with an empty pasokh opens kavon_auto_sanad_nameh_in from both of these tabs, as
        // views() shows, so the filled pasokh is the sole reason for the blank view here.
        for (int tab : {0, 3}) {
            captured_item item = shown(tab, QStringLiteral("1"));
            item.pasokh = QStringLiteral("رويت شد");
            QVERIFY(cartable_opener(*conn_, actor(mehdi)).open(item).view.isEmpty());
        }
    }

    void messages_and_notices_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");     // the message view's text; blank: no view
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("marked");       // 1: the item is seen, by mehdi
        QTest::addColumn<QString>("line_answerer");   // the notice line's person_pasokh afterwards
        QTest::addColumn<int>("log_rows");
        // The part after the two carriage returns is the attach of the kavon_auto_payam row with
        // serial 7, the captured sanad; the heading before them is fixed.
        const QString notice = QStringLiteral("پيام ارسال شده\r\rمتن اطلاعيه");
        // From the received list the text is a carriage return, the captured aghdam, two more and
        // the captured pasokh2, with no heading.
        QTest::newRow("message, received") << 0 << "0" << QStringLiteral("\rاقدام\r\rپاسخ قبلي") << QString() << 1 << "قبلي" << 0;
        // The substitute list is the one case that shows the stored pasokh2, "پاسخ ذخيره شده"; the
        // answered and sent lists below put the captured one under the same heading.
        QTest::newRow("message, substitute") << 3 << "0" << QStringLiteral("پاسخ داده شده\r\rپاسخ ذخيره شده") << QString() << 1
                                             << "قبلي" << 0;
        QTest::newRow("message, answered list") << 1 << "0" << QStringLiteral("پاسخ داده شده\r\rپاسخ قبلي") << QString() << 0
                                                << "قبلي" << 0;
        QTest::newRow("message, sent list") << 2 << "0" << QStringLiteral("پاسخ داده شده\r\rپاسخ قبلي") << QString() << 0
                                            << "قبلي" << 0;
        QTest::newRow("notice, received") << 0 << "7" << notice << QString() << 1 << mehdi << 1;
        // From the substitute list the notice's line is marked seen and logged as from the
        // received list, but its person_pasokh keeps the old name; the item itself does record
        // mehdi.
        QTest::newRow("notice, substitute") << 3 << "7" << notice << QString() << 1 << "قبلي" << 1;
        QTest::newRow("notice, answered list") << 1 << "7" << notice << QString() << 0 << "قبلي" << 0;
        QTest::newRow("notice, sent list") << 2 << "7" << notice << QString() << 0 << "قبلي" << 0;
        // A note has no view, and its result comes back in the notice field instead. The same note
        // from the substitute list gives no text and leaves no mark.
        QTest::newRow("note, received") << 0 << "9" << QString() << QStringLiteral(" رويت شد ") << 1 << "قبلي" << 0;
        QTest::newRow("note, substitute") << 3 << "9" << QString() << QString() << 0 << "قبلي" << 0;
        QTest::newRow("note, answered list") << 1 << "9" << QString() << QString() << 0 << "قبلي" << 0;
    }
    // Messages, notices and notebook notes: the message view's text and the
    // seen marks, written only from the received and substitute lists.
    void messages_and_notices()
    {
        QFETCH(int, tab);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QFETCH(int, marked);
        QFETCH(QString, line_answerer);
        QFETCH(int, log_rows);
        sent_item(code);
        // The opener finds the notice's text through the item's sanad, so the serial here must
        // equal the default 7 in shown().
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_payam (serial, company, attach) VALUES (7, 1, 'متن اطلاعيه')"));
        const cartable_opening o = cartable_opener(*conn_, actor(mehdi)).open(shown(tab, code));
        QCOMPARE(o.view, text.isEmpty() ? QString() : message_view);
        QCOMPARE(o.args.value(QStringLiteral("text")).toString(), text);
        QCOMPARE(o.notice, notice);
        QCOMPARE(int(o.marked), marked);
        // marked serves as both the expected flag and the expected row count, since the tables
        // hold one item. This ties what the opener reports to what it wrote: a flag without the
        // update, or an update without the flag, fails.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE serial = 1 AND pasokh = ? AND person_pasokh = ?"),
                       {referral_texts::seen, mehdi}),
                 marked);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT person_pasokh FROM kavon_auto_arja")).toString(), line_answerer);
        // Only a notice passes its seen mark on to the referral line. For a message or a note the
        // line keeps its empty pasokh even when the item itself was marked, so the expected count
        // is 0.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE pasokh = ?"), {referral_texts::seen}),
                 code == QLatin1String("7") ? marked : 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), log_rows);
        // The log text joins the document number and the sender, here 7 and ali; the two spaces
        // before the number are part of the expected text.
        if (log_rows)
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control")).toString(),
                     QStringLiteral(" مديريت پيام به شماره سند  7 ارجاع شده از ") + ali);
    }

    // An answer given on another station after the list was read stays.
    void an_answer_given_meanwhile_stays()
    {
        sent_item(QStringLiteral("0"));
        auto other = connection::open(conn_->params());
        other->exec(QStringLiteral("UPDATE Kavon_inbox SET pasokh = 'پاسخ ديگر', person_pasokh = ? WHERE serial = 1"), {sara});
        // The captured row still has an empty pasokh while the stored one is already answered. The
        // mark must therefore depend on the stored value when it is written; going by the captured
        // row would overwrite sara's answer. The message itself still opens.
        const cartable_opening o = cartable_opener(*conn_, actor(mehdi)).open(shown(0, QStringLiteral("0")));
        QVERIFY(!o.marked);
        QCOMPARE(o.view, message_view);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 1")).toString(),
                 QStringLiteral("پاسخ ديگر"));
    }

    void business_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("sanad");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("message");
        const QString crcr = QStringLiteral("\r\r");
        // The sanad column is declared as qint64, and Qt Test requires the exact type in each row,
        // hence the casts; a bare 70 would be an int and be rejected.
        QTest::newRow("voucher found by its tracking number") << 0 << "13" << qint64(70) << "hasab_sanad_view" << QString();
        // A voucher with serial 71 does exist, but its paygir is 5. A lookup by serial would find
        // it, so this row proves that the search goes by the tracking number.
        QTest::newRow("voucher missing") << 0 << "13" << qint64(71) << QString()
                                         << QStringLiteral(" اين شماره پيگيري سند حسابداري وجود ندارد ") + crcr
                                                + QStringLiteral(" شماره پيگيري  71");
        QTest::newRow("cash receipt") << 3 << "14" << qint64(8) << "nagad_sanad_res_nagad_view" << QString();
        // Receipts and payments share nagad_sanad and differ in no_sanad. Serial 8 is stored with
        // no_sanad 1, which satisfies kind 14 above but not kind 15.
        QTest::newRow("cash payment is another kind") << 0 << "15" << qint64(8) << QString()
                                                      << QStringLiteral(" اين شماره سريال پرداخت نقدي وجود ندارد ") + crcr
                                                             + QStringLiteral(" شماره سريال  8");
        QTest::newRow("purchase return as 8") << 0 << "22" << qint64(9) << "kharid_return_view" << QString();
        QTest::newRow("sales return as 7") << 0 << "25" << qint64(9) << "sale_return_view" << QString();
        // Serial 12 is in sale_book, but under company 2, so for this actor it counts as not
        // found.
        QTest::newRow("sales invoice deleted") << 0 << "24" << qint64(12) << QString()
                                               << QStringLiteral(" اين شماره سريال فروش وجود ندارد ") + crcr
                                                      + QStringLiteral(" شماره سريال  12");
        // The same absent invoice opens its view from tab 1, because the existence check belongs
        // to tabs 0 and 3.
        QTest::newRow("sales invoice from the answered list, unchecked") << 1 << "24" << qint64(12) << "sale_sanad_view"
                                                                        << QString();
        QTest::newRow("goods request, received") << 0 << "20" << qint64(4) << "stock_request_view" << QString();
        QTest::newRow("goods request, substitute") << 3 << "20" << qint64(4) << "stock_request_view" << QString();
        // The request with serial 4 is stored, so the blank view comes from the tab and not from a
        // failed lookup, and it brings no message.
        QTest::newRow("goods request, answered list") << 1 << "20" << qint64(4) << QString() << QString();
        QTest::newRow("purchase request, sent list") << 2 << "23" << qint64(4) << QString() << QString();
        QTest::newRow("purchase request, received") << 0 << "23" << qint64(4) << "kharid_request_view" << QString();
        // Zero is treated as having no document: nothing opens and no message is given, unlike a
        // real number that is not found.
        QTest::newRow("number 0") << 0 << "24" << qint64(0) << QString() << QString();
    }
    // Business documents: looked for on the row-button paths, opened by
    // their key; goods and purchase requests not from tabs 1 and 2.
    void business()
    {
        QFETCH(int, tab);
        QFETCH(QString, code);
        QFETCH(qint64, sanad);
        QFETCH(QString, view);
        QFETCH(QString, message);
        using row = std::vector<std::pair<QString, QVariant>>;
        // The full set is stored for each data row, so near matches such as the other tracking
        // number, the other no_sanad and the other company are present in each lookup.
        test::put_row(*conn_, QStringLiteral("hasab_sanad"), row{{"serial", 1}, {"paygir", 70}, {"company", 1}});
        test::put_row(*conn_, QStringLiteral("hasab_sanad"), row{{"serial", 71}, {"paygir", 5}, {"company", 1}});
        test::put_row(*conn_, QStringLiteral("nagad_sanad"), row{{"serial", 8}, {"no_sanad", 1}, {"company", 1}});
        test::put_row(*conn_, QStringLiteral("sale_book"), row{{"serial", 9}, {"no_sanad", 8}, {"company", 1}});
        test::put_row(*conn_, QStringLiteral("sale_book"), row{{"serial", 9}, {"no_sanad", 7}, {"company", 1}});
        test::put_row(*conn_, QStringLiteral("sale_book"), row{{"serial", 12}, {"no_sanad", 1}, {"company", 2}});
        test::put_row(*conn_, QStringLiteral("stock_request"), row{{"serial", 4}, {"company", 1}});
        test::put_row(*conn_, QStringLiteral("kharid_request"), row{{"serial", 4}, {"company", 1}});
        const cartable_opening o = cartable_opener(*conn_, actor(mehdi)).open(shown(tab, code, sanad));
        QCOMPARE(o.view, view);
        QCOMPARE(o.message, message);
        QVERIFY(!o.item_view);
        if (!view.isEmpty())
            QCOMPARE(o.args.value(QStringLiteral("key")).toLongLong(), sanad);
    }

    // Kinds 1, 2 and 3 keep their referral rows in tables of their own, with kind 3 split by
    // status; the others here share kavon_auto_arja, where the column no tells them apart. The
    // last seven rows are kinds whose items stay in place.
    void withdraw_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("table");   // where its referral row lies
        QTest::addColumn<bool>("withdrawn");
        QTest::newRow("incoming letter") << "1" << "" << "kavon_arja" << true;
        QTest::newRow("outgoing letter") << "2" << "" << "kavon_copy" << true;
        QTest::newRow("internal referral") << "3" << "1" << "kavon_arja_int" << true;
        QTest::newRow("internal copy") << "3" << "2" << "kavon_copy_int" << true;
        QTest::newRow("archive") << "4" << "" << "kavon_auto_arja" << true;
        QTest::newRow("workflow") << "5" << "" << "kavon_auto_arja" << true;
        QTest::newRow("fax") << "6" << "" << "kavon_auto_arja" << true;
        QTest::newRow("notice") << "7" << "" << "kavon_auto_arja" << true;
        QTest::newRow("e-mail") << "10" << "" << "kavon_auto_arja" << true;
        QTest::newRow("goods request") << "20" << "" << "kavon_auto_arja" << true;
        QTest::newRow("service sheet") << "29" << "" << "kavon_auto_arja" << true;
        QTest::newRow("message") << "0" << "" << "kavon_auto_arja" << false;
        QTest::newRow("code 8") << "8" << "" << "kavon_auto_arja" << false;
        QTest::newRow("note") << "9" << "" << "kavon_auto_arja" << false;
        QTest::newRow("pay slip") << "11" << "" << "kavon_auto_arja" << false;
        QTest::newRow("drafted letter") << "12" << "" << "kavon_auto_arja" << false;
        QTest::newRow("contract") << "30" << "" << "kavon_auto_arja" << false;
        QTest::newRow("unknown") << "31" << "" << "kavon_auto_arja" << false;
    }
    // The sender withdraws an unanswered item with its referral rows, or
    // the kind keeps it in place; another sender's rows always stay.
    void withdraw()
    {
        QFETCH(QString, code);
        QFETCH(QString, status);
        QFETCH(QString, table);
        QFETCH(bool, withdrawn);
        test::item_row r;
        r.no = code;
        r.girandeh = sara;
        r.faras = mehdi;
        r.status = status;
        // Item 2 has the same sender, recipient and kind as item 1, so it shows whether the
        // withdrawal reaches beyond the serial it was given.
        for (qint64 serial : {1, 2}) {
            r.serial = serial;
            test::add_item(*conn_, r);
        }
        const bool shared = table == QLatin1String("kavon_auto_arja");
        // Only the shared table gets the extra column no. For it the statement ends in "pasokh,
        // no) VALUES (7, ?, 1, ?, ?, ?, '', ?)" and takes five values; for the others the last
        // placeholder drops out and it takes four.
        const QString insert = QStringLiteral("INSERT INTO %1 (daftar_num, radif, company, inbox, mahal, faras, pasokh%2) "
                                              "VALUES (7, ?, 1, ?, ?, ?, ''%3)")
                                   .arg(table, shared ? QStringLiteral(", no") : QString(),
                                        shared ? QStringLiteral(", ?") : QString());
        // The values must follow the order of the placeholders: radif, inbox, mahal, faras, then
        // the kind for the shared table.
        const auto line = [&](int radif, qint64 inbox, const QString& from) {
            QVariantList v{radif, inbox, sara, from};
            if (shared)
                v << code.toInt();
            conn_->exec(insert, v);
        };
        // The three lines pin down both conditions of the delete. Going by item alone would also
        // take ali's line on item 1, and going by sender alone would take mehdi's line on item 2.
        line(0, 1, mehdi);
        line(1, 2, mehdi);
        line(2, 1, ali);   // another sender's line on the same item
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (daftar_num, company, inbox, no) VALUES (7, 1, 1, ?)"),
                    {code.toInt()});
        const referral_outcome out = referral_service(*conn_, actor(mehdi)).delete_sent_item(1);
        QCOMPARE(out.done, withdrawn);
        // A kind that cannot be withdrawn gives done = false with no refusal text. The caller can
        // thus tell it from an answered item, where the refusal is filled in.
        QVERIFY(out.refusal.isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE serial = 1")), withdrawn ? 0 : 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE inbox = 1 AND faras = ?").arg(table), {mehdi}),
                 withdrawn ? 0 : 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE inbox = 1 AND faras = ?").arg(table), {ali}), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE serial = 2")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE inbox = 2").arg(table)), 1);
        // The kavon_auto_arja_radif row is stored for every kind, but only a fax (6) or an e-mail
        // (10) takes it along; for the other kinds it must remain even after a successful
        // withdrawal.
        const bool per_file = withdrawn && (code == QLatin1String("6") || code == QLatin1String("10"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja_radif")), per_file ? 0 : 1);
    }

    // Once another station has answered the item, the withdrawal is refused
    // and nothing goes.
    void withdraw_refused_once_answered_elsewhere()
    {
        // The kind is left at the fixture's default, and the referral line goes into kavon_arja.
        // The recipient has to be sara, since she gives the answer below.
        test::item_row r;
        r.serial = 1;
        r.girandeh = sara;
        r.faras = mehdi;
        test::add_item(*conn_, r);
        conn_->exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, radif, company, inbox, mahal, faras, pasokh) "
                                   "VALUES (7, 0, 1, 1, ?, ?, '')"),
                    {sara, mehdi});
        auto other = connection::open(conn_->params());
        // The answer goes through the service on a second connection, so the withdrawal on conn_
        // is given just the serial and must find the answer in the stored data.
        QVERIFY(referral_service(*other, actor(sara)).answer({1, QStringLiteral("انجام شد"), {}, {}, {}}).done);
        const referral_outcome out = referral_service(*conn_, actor(mehdi)).delete_sent_item(1);
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, referral_texts::answered_no_delete);
        // A refusal must leave both the item and its referral line; losing one of them would mean
        // that the delete had partly run before the check.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE serial = 1")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")), 1);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would not be compiled in.
KAVON_DB_TEST_MAIN(tst_cartable_opener)
#include "tst_cartable_opener.moc"
