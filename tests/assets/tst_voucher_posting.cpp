// The depreciation voucher posted on the engine under test: the line
// checks in their order with their texts, the balance, the dimensions an
// account does not take cleared, the numbering after the latest voucher
// (the first voucher of a company too), what is written, the right and a
// refused value leaving nothing, and two stations posting at once.
#include <QThread>
#include <QtTest>

#include "assets/depreciation/voucher_posting.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/typed_value.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

// initTestCase() creates these tables once and init() empties them before each test. A table the
// posting writes to has to be listed here, or the rows of one test would still be there in the
// next.
const QStringList tables{QStringLiteral("hasab_setup"),       QStringLiteral("hasab_hasab"),
                         QStringLiteral("hasab_sanad"),       QStringLiteral("hasab_sanad_radif"),
                         QStringLiteral("hasab_sanad_save"),  QStringLiteral("center"),
                         QStringLiteral("projeh"),            QStringLiteral("amval_carbar_control")};

QString u8(const char* text) { return QString::fromUtf8(text); }

// A line of the voucher: account, detail, centre, project, contract,
// description, debit, credit.
voucher_line line(const QString& account, qint64 debit, qint64 credit, const QString& center = {},
                  const QString& projeh = {}, const QString& detail = {}, const QString& gharar = {},
                  const QString& desc = QStringLiteral("استهلاك"))
{
    // Width 3 has to agree with col_width in init() and with the 3 given to check_voucher(). With
    // it 8101001 gets the levels 8, 81, 810 and 001, as first_voucher() reads them back.
    voucher_line l = blank_voucher_line();
    set_account(l, account, 3);
    l[voucher_cell::detail] = detail;
    l[voucher_cell::center] = center;
    l[voucher_cell::projeh] = projeh;
    l[voucher_cell::gharar] = gharar;
    l[voucher_cell::desc] = desc;
    // A zero amount is written as "0" and not as an empty cell.
    l[voucher_cell::debit] = QString::number(debit);
    l[voucher_cell::credit] = QString::number(credit);
    return l;
}

// A balanced voucher: the expense (a centre required) debited, the asset
// account (no centre, no project, no detail) credited.
std::vector<voucher_line> balanced(qint64 amount = 500)
{
    // Both lines carry the same amount, so the voucher balances for whatever amount is passed.
    // Centre 1 is a row init() inserts.
    return {line(QStringLiteral("8101001"), amount, 0, QStringLiteral("1")), line(QStringLiteral("1101001"), 0, amount)};
}

} // namespace

// QTest::addColumn and QFETCH need the vector known to Qt's metatype system. The macro has to
// stand outside any namespace, hence the full type name.
Q_DECLARE_METATYPE(std::vector<kavon::assets::voucher_line>)

class tst_voucher_posting : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // A new login is returned at each call, so a test can replace its rights without changing what
    // the other tests get.
    store::login who() { return test::store_login(*conn_); }
    QStringList rows(const QString& sql) { return test::joined_rows(*conn_, sql); }
    // value(0) gives an empty string when the query returns no rows, so a missing row shows as a
    // failed comparison and not as an index out of range.
    QString one(const QString& sql) { return rows(sql).value(0); }
    // Reads the settings from the table at each call, so it depends on the row init() has inserted
    // for company 1.
    ledger_setup setup() { return read_ledger_setup(*conn_, 1); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, tables);
    }
    // Qt Test runs this before each test function and before each data row, so every case starts
    // with the same chart of accounts and no vouchers.
    void init()
    {
        for (const QString& t : tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
        connection& c = *conn_;
        // first_sanad is the serial the first voucher of the company gets, 1001 in
        // first_voucher(). It no longer counts once a voucher exists, as
        // after_the_latest_voucher() shows.
        test::ledger_rows::setup(c, 1, {{QStringLiteral("col_width"), 3}, {QStringLiteral("first_sanad"), 1001}});
        // These are the only general accounts. 9991001 therefore fails on its general part 999,
        // while 1109999 gets past 110 and fails on the subsidiary account.
        for (const char* general : {"110", "810", "820"})
            test::ledger_rows::account(c, 1, 3, QLatin1String(general), QString(), QString(), u8("كل"));
        // In the centre, project and contract columns the first word makes the dimension required,
        // the second forbids it, and an empty text imposes nothing. For the detail, taf_ok does
        // the same with numbers: 0 forbids, 1 requires, 2 leaves it open.
        const QString yes = u8("باشد"), no = u8("نباشد");
        test::ledger_rows::account(c, 1, 4, QStringLiteral("110"), QStringLiteral("1001"), QString(), u8("استهلاك انباشته"),
                                   {{QStringLiteral("center"), no}, {QStringLiteral("projeh"), no},
                                    {QStringLiteral("gharar"), no}, {QStringLiteral("taf_ok"), 0}});
        test::ledger_rows::account(c, 1, 4, QStringLiteral("810"), QStringLiteral("1001"), QString(), u8("هزينه استهلاك"),
                                   {{QStringLiteral("center"), yes}, {QStringLiteral("projeh"), QString()},
                                    {QStringLiteral("gharar"), QString()}, {QStringLiteral("taf_ok"), 2}});
        // This account requires project, contract and detail together, so a test line on it must
        // fill all three except the one whose absence is being tested.
        test::ledger_rows::account(c, 1, 4, QStringLiteral("820"), QStringLiteral("1001"), QString(), u8("هزينه پروژه"),
                                   {{QStringLiteral("center"), QString()}, {QStringLiteral("projeh"), yes},
                                    {QStringLiteral("gharar"), yes}, {QStringLiteral("taf_ok"), 1}});
        // Detail 5001, centre 1 and project 7 are the only ones on file. The cases for an unknown
        // code use 5999 and 9, which must stay absent from these rows.
        test::ledger_rows::account(c, 1, 5, QString(), QString(), QStringLiteral("5001"), u8("تفصيلي"));
        test::put_row(c, QStringLiteral("center"), {{QStringLiteral("company"), 1}, {QStringLiteral("center_code"), QStringLiteral("1")},
                                                    {QStringLiteral("center_name"), u8("مركز")}});
        test::put_row(c, QStringLiteral("projeh"), {{QStringLiteral("company"), 1}, {QStringLiteral("projeh_code"), QStringLiteral("7")},
                                                    {QStringLiteral("projeh_name"), u8("پروژه")}});
    }

    void line_checks_data()
    {
        QTest::addColumn<voucher_line>("tested");
        QTest::addColumn<int>("check");   // 1..17
        // a forbids every dimension, e requires a centre and leaves the rest open, p requires
        // project, contract and detail and leaves the centre open.
        const QString a = QStringLiteral("1101001"), e = QStringLiteral("8101001"), p = QStringLiteral("8201001");
        // Each row passes the checks numbered before its own. Row 15, for example, gives project
        // 7, contract g and a detail, so that only the lookup of 5999 can fail. A new row must
        // keep to this, or an earlier check would answer in its place.
        QTest::newRow("1 no account") << line(QString(), 5, 0) << 1;
        // The description is a single space, so a text of blanks has to count as none.
        QTest::newRow("2 no description") << line(e, 5, 0, "1", {}, {}, {}, QStringLiteral(" ")) << 2;
        QTest::newRow("3 neither amount") << line(e, 0, 0, "1") << 3;
        QTest::newRow("4 both amounts") << line(e, 5, 5, "1") << 4;
        QTest::newRow("5 no general account") << line(QStringLiteral("9991001"), 5, 0) << 5;
        QTest::newRow("6 no subsidiary account") << line(QStringLiteral("1109999"), 5, 0) << 6;
        QTest::newRow("7 centre required") << line(e, 5, 0) << 7;
        QTest::newRow("8 centre forbidden") << line(a, 5, 0, "1") << 8;
        QTest::newRow("9 project required") << line(p, 5, 0, {}, {}, "5001", "g") << 9;
        QTest::newRow("10 project forbidden") << line(a, 5, 0, {}, "7") << 10;
        QTest::newRow("11 contract required") << line(p, 5, 0, {}, "7", "5001") << 11;
        QTest::newRow("12 contract forbidden") << line(a, 5, 0, {}, {}, {}, "g") << 12;
        QTest::newRow("13 detail forbidden") << line(a, 5, 0, {}, {}, "5001") << 13;
        QTest::newRow("14 detail required") << line(p, 5, 0, {}, "7", {}, "g") << 14;
        QTest::newRow("15 no such detail") << line(p, 5, 0, {}, "7", "5999", "g") << 15;
        QTest::newRow("16 no such centre") << line(e, 5, 0, "9") << 16;
        // The account imposes nothing on projects, so project 9 gets past the rules on required
        // and forbidden and is stopped only by the lookup.
        QTest::newRow("17 no such project") << line(e, 5, 0, "1", "9") << 17;
    }
    // The first check a line fails names it; the lines before it are summed.
    void line_checks()
    {
        QFETCH(voucher_line, tested);
        QFETCH(int, check);
        // The tested line stands between one that passes and one that would fail check 1. The
        // result must name index 1, counted from zero, which shows that checking stops at the
        // first failing line.
        const std::vector<voucher_line> lines{line(QStringLiteral("8101001"), 40, 0, QStringLiteral("1")), tested,
                                              line(QString(), 0, 0)};
        const voucher_check c = check_voucher(*conn_, 1, lines, 3);
        QCOMPARE(c.line, 1);
        // The checks count from 1 and the texts from 0, so check 7 is compared with the text at
        // index 6.
        QCOMPARE(c.text, posting_texts::line_check_texts().at(size_t(check - 1)));
        QVERIFY(c.text.endsWith(u8(" .... انتقال اسناد امكان پذير نيست ")));
        // Only the 40 of the first line is in the sum; the 5 most tested lines debit is left out.
        QCOMPARE(c.debit, qint64(40));
    }

    void passing_and_balance_data()
    {
        QTest::addColumn<std::vector<voucher_line>>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("debit");
        // An empty text means the voucher passed.
        QTest::newRow("balanced") << balanced() << QString() << qint64(500);
        QTest::newRow("unbalanced") << std::vector<voucher_line>{line(QStringLiteral("8101001"), 500, 0, "1"),
                                                                 line(QStringLiteral("1101001"), 0, 499)}
                                    << posting_texts::unbalanced << qint64(500);
        // A negative debit with no credit passes the amount checks; an
        // account imposing nothing takes a centre or none; a detail given
        // where the account neither requires nor forbids one.
        QTest::newRow("negative amounts") << std::vector<voucher_line>{line(QStringLiteral("8101001"), -5, 0, "1", {}, "5001"),
                                                                       line(QStringLiteral("8101001"), 0, -5, "1", "7")}
                                          << QString() << qint64(-5);
        // Without lines both sums are 0 and would balance, so an empty voucher needs its own
        // refusal text.
        QTest::newRow("nothing") << std::vector<voucher_line>{} << posting_texts::nothing << qint64(0);
    }
    void passing_and_balance()
    {
        QFETCH(std::vector<voucher_line>, lines);
        const voucher_check c = check_voucher(*conn_, 1, lines, 3);
        QTEST(c.text, "text");
        QTEST(c.debit, "debit");
        // No single line is at fault when the voucher passes, is unbalanced or is empty, so the
        // line index is -1 in all these cases.
        QCOMPARE(c.line, -1);
    }

    // What an account forbids is cleared; an account not in the chart stops
    // the clearing at its line, those before keeping their changes.
    void dimensions_cleared()
    {
        std::vector<voucher_line> lines{line(QStringLiteral("1101001"), 0, 5, "1", "7", "5001", "g"),
                                        line(QStringLiteral("8201001"), 5, 0, "1", "7", "5001", "g"),
                                        line(QStringLiteral("1109999"), 5, 0, "1"), line(QStringLiteral("1101001"), 0, 5, "1")};
        // The result is the index of the line whose account is unknown, here 1109999 at index 2.
        // QCOMPARE wants both sides of one type, hence the explicit optional.
        QCOMPARE(clear_dimensions(*conn_, 1, lines), std::optional<int>(2));
        auto dims = [](const voucher_line& l) {
            return QStringList{l[voucher_cell::center], l[voucher_cell::projeh], l[voucher_cell::detail], l[voucher_cell::gharar]}
                .join(u'|');
        };
        QCOMPARE(dims(lines[0]), QStringLiteral("|||"));
        QCOMPARE(dims(lines[1]), QStringLiteral("1|7|5001|g"));
        // The account forbids a centre, yet the 1 is still there: the clearing stopped at index 2
        // and never reached this line. The same account at index 0 was cleared.
        QCOMPARE(dims(lines[3]), QStringLiteral("1|||"));
    }

    // The first voucher of the company: the first serial of the settings,
    // undated, tracking number 1, first of its date; everything written in
    // one go with its history and log rows.
    void first_voucher()
    {
        std::vector<voucher_line> lines = balanced();
        // The expense account has taf_ok 2, so it accepts a detail without requiring one.
        lines[0][voucher_cell::detail] = QStringLiteral("5001");
        lines[0][voucher_cell::nagad] = QStringLiteral("33");
        const posting_result r = post_voucher(who(), lines, setup());
        QVERIFY2(r.posted, qPrintable(r.message));
        QCOMPARE(r.voucher.serial, qint64(1001));
        // An undated voucher carries the date mask with blanks for the digits. In the rows read
        // back below it appears without its outer spaces.
        QCOMPARE(r.voucher.date, QStringLiteral("    /  /  "));
        QCOMPARE(r.voucher.paygir, qint64(1));
        QCOMPARE(r.voucher.radif_date, qint64(1));
        QCOMPARE(rows(QStringLiteral("SELECT serial, date, attach, station, final, final_final, no_sanad, person_save, paygir,"
                                     " radif_date, date_ataf FROM hasab_sanad")),
                 QStringList{u8("1001|/  /|سند استهلاک اموال|سند استهلاک اموال|0|0|1|tester|1|1|/  /")});
        // The number column joins account and detail with a slash, and holds the account alone
        // where there is no detail. An empty nagad cell is stored as 0, and radif counts the lines
        // from 1.
        QCOMPARE(rows(QStringLiteral("SELECT serial, radif, number, number1, number2, number3, number4, number5, center,"
                                     " debit, credit, nagad, quantity FROM hasab_sanad_radif ORDER BY radif")),
                 (QStringList{"1001|1|8101001/5001|8|81|810|001|5001|1|500|0|33|0", "1001|2|1101001|1|11|110|001|||0|500|0|0"}));
        QCOMPARE(rows(QStringLiteral("SELECT sanad, no_sanad, amal FROM hasab_sanad_save")), QStringList{u8("1001|1|انتقال")});
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM amval_carbar_control")),
                 QStringList{u8("ايجاد|اموال توليد سند حسابداري به شماره 1001")});
        QCOMPARE(posting_texts::posted_notice(1001, 1), u8(" سند شماره 1001 با شماره پيگيري 1 ايجاد گرديد "));
    }

    // After other vouchers: the serial after the largest, the latest date,
    // the next tracking number and the next of that date; a second posting
    // of the same lines follows it.
    void after_the_latest_voucher()
    {
        // The expected numbers come from different vouchers. The serial is 41 + 1 = 42, the
        // tracking number 70 + 1 = 71 from voucher 40, and the date 1403/05/10, also from voucher
        // 40, whose radif_date 2 gives 3. The 9 belongs to an earlier date and does not count.
        test::ledger_rows::voucher(*conn_, 1, 40, 70, {{QStringLiteral("date"), QStringLiteral("1403/05/10")},
                                                      {QStringLiteral("radif_date"), 2}});
        test::ledger_rows::voucher(*conn_, 1, 41, 12, {{QStringLiteral("date"), QStringLiteral("1403/03/01")},
                                                      {QStringLiteral("radif_date"), 9}});
        // Company 2 has a larger serial, a larger tracking number and a later date, so numbering
        // that ignored the company would show at once.
        test::ledger_rows::voucher(*conn_, 2, 900, 900, {{QStringLiteral("date"), QStringLiteral("1403/12/01")}});
        const posting_result first = post_voucher(who(), balanced(), setup());
        const posting_result second = post_voucher(who(), balanced(), setup());
        QVERIFY(first.posted && second.posted);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<qint64>{first.voucher.serial, first.voucher.paygir, first.voucher.radif_date}), (QList<qint64>{42, 71, 3}));
        QCOMPARE(first.voucher.date, QStringLiteral("1403/05/10"));
        QCOMPARE((QList<qint64>{second.voucher.serial, second.voucher.paygir, second.voucher.radif_date}), (QList<qint64>{43, 72, 4}));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad_radif WHERE company = 1")), QStringLiteral("4"));
    }

    // Without the right, or with a value its column cannot hold, nothing is
    // written: no header, line, history or log row.
    void nothing_written_when_refused()
    {
        store::login without = who();
        // Every other right is granted, so the refusal can only come from this one key.
        without.may = [](const QString& key) { return key != posting_texts::right; };
        const posting_result r = post_voucher(without, balanced(), setup());
        QVERIFY(!r.posted);
        QCOMPARE(r.message, QStringLiteral(" شما مجوز اين عمل را نداريد "));
        std::vector<voucher_line> long_text = balanced();
        // The overlong text is on the second line, so the refusal must also undo or prevent the
        // header and the valid first line.
        long_text[1][voucher_cell::desc] = QString(101, u'x');
        try {
            post_voucher(who(), long_text, setup());
            QFAIL("a description longer than its column was written");
        } catch (const db_error& e) {
            // The number tells a refused value from any other database error, which would also
            // arrive as a db_error.
            QCOMPARE(e.number(), refused_value_error);
        }
        // The count comes after both refusals, so a row left by either of them fails here.
        for (const char* t : {"hasab_sanad", "hasab_sanad_radif", "hasab_sanad_save", "amval_carbar_control"})
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), QStringLiteral("0"));
    }

    // The engine refuses a second voucher of one serial in a company.
    void serial_unique_in_company()
    {
        test::ledger_rows::voucher(*conn_, 1, 5, 1);
        test::ledger_rows::voucher(*conn_, 2, 5, 1);
        // The tracking number differs from the first voucher's, so only company and serial
        // coincide. Serial 5 in company 2 was accepted just before.
        QVERIFY_THROWS_EXCEPTION(db_error, test::ledger_rows::voucher(*conn_, 1, 5, 2));
    }

    // Two stations posting at once: the second waits for the first and
    // numbers after it.
    void two_stations_post_apart()
    {
        QString failure;
        posting_result mine, theirs;
        // The settings are read before the stations overlap. setup() and who() go through conn_,
        // so the second station must use this copy and a login on its own connection.
        const ledger_setup s = setup();
        // The amounts 500 and 700 differ so that the sums at the end show which station's lines
        // stand under which serial.
        QVERIFY(test::while_first_holds(
            *conn_, failure, [&] { mine = post_voucher(who(), balanced(), s); },
            [&](connection& conn2) { theirs = post_voucher(test::store_login(conn2), balanced(700), s); }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(mine.posted && theirs.posted);
        QCOMPARE(mine.voucher.serial, qint64(1001));
        QCOMPARE(theirs.voucher.serial, qint64(1002));
        QCOMPARE(theirs.voucher.paygir, mine.voucher.paygir + 1);
        QCOMPARE(theirs.voucher.date, mine.voucher.date);
        // Both vouchers are undated and so share one date, which makes the second one the next of
        // that date.
        QCOMPARE(theirs.voucher.radif_date, mine.voucher.radif_date + 1);
        QCOMPARE(rows(QStringLiteral("SELECT serial, SUM(debit) FROM hasab_sanad_radif GROUP BY serial ORDER BY serial")),
                 (QStringList{"1001|500", "1002|700"}));
    }

    // A voucher another program writes meanwhile: the posting lands after
    // it, or, where it could not wait for it, is refused whole; never on
    // its serial.
    void voucher_written_meanwhile()
    {
        QString failure;
        posting_result theirs;
        bool refused = false;
        const ledger_setup s = setup();
        test::ledger_rows::voucher(*conn_, 1, 10, 10);
        // This voucher is inserted directly and not through post_voucher(), so the second station
        // meets a writer that does not follow the posting's own steps.
        QVERIFY(test::while_first_holds(
            *conn_, failure, [&] { test::ledger_rows::voucher(*conn_, 1, 11, 11); },
            [&](connection& conn2) {
                // Caught inside the callback, a refusal is recorded as one of the two accepted
                // outcomes.
                try {
                    theirs = post_voucher(test::store_login(conn2), balanced(), s);
                } catch (const db_error&) {
                    refused = true;
                }
            }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad WHERE serial = 11")), QStringLiteral("1"));
        if (refused) {
            // The vouchers inserted directly bring no line rows, so any row found here would be
            // left over from the refused posting.
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad_radif")), QStringLiteral("0"));
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")), QStringLiteral("0"));
        } else {
            QVERIFY(theirs.posted);
            // Serial and tracking number both follow the other program's 11, not the 10 that was
            // there when the posting began.
            QCOMPARE(theirs.voucher.serial, qint64(12));
            QCOMPARE(theirs.voucher.paygir, qint64(12));
        }
    }
};

// The test class is declared in this source file, so the moc output has to be included after it.
KAVON_DB_TEST_MAIN(tst_voucher_posting)
#include "tst_voucher_posting.moc"
