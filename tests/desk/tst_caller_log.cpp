// The caller-ID log on the engine under test: the device's calls imported
// from CSV all or nothing, listed newest first with their callers' names,
// each filter alone, and a caller's number added to a person once, also by
// two stations at once.
#include <QBuffer>
#include <QThread>
#include <QtTest>

#include "database/caller_calls.h"
#include "database/connection.h"
#include "desk/caller_add.h"
#include "desk/caller_log.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "tests/support/book_steps.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::desk;

namespace {

// Feeds CSV text to the caller-call import through a memory buffer and checks what the log screen
// then shows. Before each test the tables are emptied, three persons with three phone rows are put
// in and the calls below are imported, so the expected lists and row numbers follow from that one
// set. Screen tests build a new screen, fill its boxes, calculate and compare a grid column as
// text. The adding tests call the store function directly, the last of them from two connections
// at once.
caller_import_outcome import(connection& c, const QByteArray& csv)
{
    QBuffer in;
    // setData has no effect on an open buffer, so it comes before open.
    in.setData(csv);
    in.open(QIODevice::ReadOnly);
    return import_caller_calls(c, in);
}

// The values sit on the edges the tests use: 125 seconds is 2 minutes 5, 60 is exactly a minute,
// and the quoted note holds a comma and an apostrophe. The last field is the company. Company 2's
// call is the latest of the four, so it would move the opening date to 1404/05/03 if companies
// were mixed.
const QByteArray calls =
    "L1,1404/05/01,09:00,021111,IN,125,first call,1\n"
    "L1,1404/05/02,10:00,021222,OUT,30,\"it's, quoted\",1\n"
    "L2,1404/05/02,11:00,021111,IN,60,,1\n"
    "L9,1404/05/03,12:00,021111,IN,10,other company,2\n";

} // namespace

class tst_caller_log : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

    connection& c() { return *years_.current; }
    int count(const QString& sql) { return c().scalar(sql).toInt(); }
    std::unique_ptr<kit::book_screen> open() { return std::make_unique<kit::book_screen>(caller_log(), current_login()); }
    static QStringList column(kit::book_screen& s, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < s.grid()->row_count(); ++r)
            out << test::grid_text(s.grid(), r, field);
        return out;
    }

private slots:
    void initTestCase()
    {
        years_.open_current({QStringLiteral("telephone"), QStringLiteral("file_person"), QStringLiteral("file_person_tel"),
                             QStringLiteral("tables_status"), QStringLiteral("file_setup")});
    }

    void init()
    {
        // Runs before each data row too, so phone rows added by one test do not shift the row
        // numbers the next expects.
        c().exec(QStringLiteral("DELETE FROM telephone"));
        c().exec(QStringLiteral("DELETE FROM file_person"));
        c().exec(QStringLiteral("DELETE FROM file_person_tel"));
        // Persons 10 and 11 both get 021111 below. Person 11's row is put in first and has the
        // smaller row number, 2 against 3, so the name of person 10 comes up only if the code is
        // compared before the row.
        test::party_rows::person(c(), 1, QStringLiteral("10"), QStringLiteral("احمدي"), {{"name", QStringLiteral("علي")}, {"no_person", 1}});
        test::party_rows::person(c(), 1, QStringLiteral("11"), QStringLiteral("شركت نور"), {{"no_person", 2}});
        test::party_rows::person(c(), 1, QStringLiteral("12"), QStringLiteral("بدون تلفن"), {{"no_person", 1}});
        // 021111 is kept for two persons: the first by code and row shows.
        for (const auto& [serial, tel, radif] : {std::tuple{"11", "021111", 2}, std::tuple{"10", "021111", 3}, std::tuple{"10", "0999", 1}})
            test::put_row(c(), QStringLiteral("file_person_tel"),
                          {{"serial", serial}, {"mahal", ""}, {"tel", tel}, {"company", 1}, {"radif", radif}});
        QVERIFY(import(c(), calls).ok);
        session_.start(years_.current);
    }
    void cleanup() { session_.stop(); }

    // A refused line names its number and stores nothing.
    void import_refusals_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("why");
        // Each line but the last spoils one field, so the word in the message tells which check
        // refused it. Esfand has 29 days in 1404, a common year, and -4 is a number but no length.
        QTest::newRow("impossible date") << QByteArray("L1,1404/12/30,09:00,1,IN,1,,1") << "date";
        QTest::newRow("X direction") << QByteArray("L1,1404/05/01,09:00,1,X,1,,1") << "direction";
        QTest::newRow("21-character number") << QByteArray("L1,1404/05/01,09:00,123456789012345678901,IN,1,,1") << "number";
        QTest::newRow("time") << QByteArray("L1,1404/05/01,9 am,1,IN,1,,1") << "time";
        QTest::newRow("seconds") << QByteArray("L1,1404/05/01,09:00,1,IN,-4,,1") << "length";
        QTest::newRow("fields") << QByteArray("L1,1404/05/01") << "fields";
    }
    void import_refusals()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, why);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM telephone"));
        const caller_import_outcome out = import(c(), "L1,1404/05/04,09:00,1,IN,1,ok,1\n" + line + "\n");
        QVERIFY(!out.ok);
        QCOMPARE(out.line, 2);
        QVERIFY2(out.error.contains(why), qPrintable(out.error));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM telephone")), before);
    }

    // The company's calls newest first on the latest day's dates; length in
    // minutes and seconds; the first holder of a number names it.
    void listed_newest_first_with_names()
    {
        auto s = open();
        // The opening date is the company's own latest day, although company 2 has a call on
        // 1404/05/03. Moving it back to 1404/01/01 brings in the call of 05/01.
        QCOMPARE(s->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->date_text(), QStringLiteral("1404/05/02"));
        QVERIFY(test::fill(*s, QStringLiteral("mdate1"), QStringLiteral("1404/01/01")));
        QVERIFY(s->calculate());
        QCOMPARE(column(*s, QStringLiteral("time")), (QStringList{"11:00", "10:00", "09:00"}));
        // 021222 is in nobody's phone rows, so the middle call has an empty name.
        QCOMPARE(column(*s, QStringLiteral("person_name")), (QStringList{QStringLiteral("احمدي علي"), QString(), QStringLiteral("احمدي علي")}));
        // The last row is the 09:00 call of 125 seconds: 125 / 60 = 2, remainder 5.
        QCOMPARE(column(*s, QStringLiteral("delay_minute1")).last(), QStringLiteral("2"));
        QCOMPARE(column(*s, QStringLiteral("delay_second1")).last(), QStringLiteral("5"));
        QCOMPARE(column(*s, QStringLiteral("attach")).at(1), QStringLiteral("it's, quoted"));
        // Only this company's lines are offered.
        for (const kit::filter_decl& f : s->panel()->filters())
            if (f.box == QLatin1String("mkhat"))
                QCOMPARE(f.read_choices(), (QStringList{"L1", "L2"}));
    }

    void filters_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("one day") << QStringList{"mdate1", "1404/05/01", "mdate2", "1404/05/01"} << QStringList{"09:00"};
        // Person 11 holds 021111, which has two calls of this company. Both are found by the
        // number, though the list names them after person 10.
        QTest::newRow("person's numbers") << QStringList{"person_list", "code:11"} << QStringList{"11:00", "09:00"};
        // A person without phone rows matches no call; the filter must not fall away and list
        // everything.
        QTest::newRow("person without phones") << QStringList{"person_list", "code:12"} << QStringList{};
        QTest::newRow("outgoing") << QStringList{"msituation", QStringLiteral("تماسهاي تلفني از شرکت")} << QStringList{"10:00"};
        QTest::newRow("incoming") << QStringList{"msituation", QStringLiteral("تماسهاي تلفني به شرکت")} << QStringList{"11:00", "09:00"};
        QTest::newRow("line") << QStringList{"mkhat", "L2"} << QStringList{"11:00"};
        QTest::newRow("another company's line") << QStringList{"mkhat", "L9"} << QStringList{};
        QTest::newRow("note") << QStringList{"mattach", "first"} << QStringList{"09:00"};
        // Both bounds include their own value: the 60-second call passes here beside the one of
        // 125, and in the next row beside the one of 30.
        QTest::newRow("a minute or longer") << QStringList{"mdelay1", "60"} << QStringList{"11:00", "09:00"};
        QTest::newRow("up to a minute, 0 no bound") << QStringList{"mdelay1", "0", "mdelay2", "60"} << QStringList{"11:00", "10:00"};
    }
    void filters()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, times);
        auto s = open();
        // Opened up first, or the default from-date would hide the 09:00 call; an mdate1 among the
        // pairs then replaces it.
        QVERIFY(test::fill(*s, QStringLiteral("mdate1"), QStringLiteral("1404/01/01")));
        for (int i = 0; i + 1 < boxes.size(); i += 2) {
            if (boxes[i] == QLatin1String("mkhat")) {
                // A line of another company is not offered: set as if typed.
                auto* box = s->panel()->box_as<QComboBox>(boxes[i]);
                box->addItem(boxes[i + 1]);
                // The added entry is the last, so it is chosen even when the same text was offered
                // already, as with L2.
                box->setCurrentIndex(box->count() - 1);
                continue;
            }
            QVERIFY2(test::fill(*s, boxes[i], boxes[i + 1]), qPrintable(boxes[i]));
        }
        QVERIFY(s->calculate());
        QCOMPARE(column(*s, QStringLiteral("time")), times);
    }

    // The print shows the calls listed; nothing while the list is empty.
    void print()
    {
        auto s = open();
        report_context context;
        QVERIFY(!show_caller_log_print(*s, context));
        QVERIFY(s->calculate());
        std::unique_ptr<QWidget> preview(show_caller_log_print(*s, context));
        QVERIFY(preview);
    }

    // What the add button refuses before a person is picked.
    void add_refusals()
    {
        // An empty result means the number may be added; a blank number or a name already known
        // for it gives the text to show.
        QCOMPARE(caller_number_refusal(QStringLiteral("  "), QString()), caller_texts::no_number);
        QCOMPARE(caller_number_refusal(QStringLiteral("1"), QStringLiteral("نور")),
                 caller_texts::belongs_to + QStringLiteral("نور") + caller_texts::belongs_tail);
        QVERIFY(caller_number_refusal(QStringLiteral("1"), QString()).isEmpty());
        store::login who = test::store_login(c());
        who.may = [](const QString& key) { return key != QLatin1String("menu_file_unreal"); };
        QCOMPARE(add_caller_number(who, QStringLiteral("12"), QStringLiteral("021222")).message, caller_texts::no_card_right);
        QCOMPARE(add_caller_number(test::store_login(c()), QStringLiteral("99"), QStringLiteral("021222")).message,
                 caller_texts::not_picked);
        // The spaces are trimmed before the comparison, so this is the 0999 that person 10 holds
        // already.
        QCOMPARE(add_caller_number(test::store_login(c()), QStringLiteral("10"), QStringLiteral(" 0999 ")).message,
                 caller_texts::duplicate);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM file_person_tel")), 3);
    }

    // Added after the person's largest row; the next search names the caller.
    void added_number_names_the_caller()
    {
        const store::save_outcome out = add_caller_number(test::store_login(c()), QStringLiteral("12"), QStringLiteral(" 021222 "));
        QVERIFY(out.ok());
        // The key is the row number given: 1 for a person without phone rows. Person 10 has rows 1
        // and 3, so the next is 4, not the free 2.
        QCOMPARE(out.key.toLongLong(), 1);
        QCOMPARE(add_caller_number(test::store_login(c()), QStringLiteral("10"), QStringLiteral("021222")).key.toLongLong(), 4);
        auto s = open();
        QVERIFY(test::fill(*s, QStringLiteral("mdate1"), QStringLiteral("1404/05/02")));
        QVERIFY(s->calculate());
        // 021222 now belongs to both 12 and 10; the lower code names it, although 12 was added
        // first.
        QCOMPARE(column(*s, QStringLiteral("person_name")).at(1), QStringLiteral("احمدي علي"));
    }

    // Two stations add the same number to one person at once: one row.
    void two_stations_add_once()
    {
        QString failure;
        store::save_outcome theirs;
        {
            // Keeps the first add uncommitted while the second station starts, so the two adds
            // overlap instead of running one after the other.
            transaction tx(c());
            QVERIFY(add_caller_number(test::store_login(c()), QStringLiteral("10"), QStringLiteral("021777")).ok());
            QThread* station = test::start_second_station(c().params(), failure, [&](connection& conn2) {
                theirs = add_caller_number(test::store_login(conn2), QStringLiteral("10"), QStringLiteral("021777"));
            });
            // Commit comes before wait: a station held up by this transaction could not finish
            // while it stays open, and wait would run to its 60-second limit.
            tx.commit();
            QVERIFY(station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(theirs.message, caller_texts::duplicate);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE tel = '021777'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT radif FROM file_person_tel WHERE tel = '021777'")), 4);
    }
};

KAVON_DB_TEST_MAIN(tst_caller_log)
#include "tst_caller_log.moc"
