// A log screen declared with a range purge, on the engine under test: the
// question, the company's rows of the chosen days gone (every user's), the
// purge's own log row in the same transaction, and its right.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/log/log_screen.h"
#include "services/data/persian_date_edit.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// A full declaration with a range purge. The last test copies it and changes only the kind of
// purge, so any difference there comes from that field.
kit::log_screen_decl purging_log()
{
    kit::log_screen_decl d;
    d.form_name = QStringLiteral("purging_log");
    d.caption = QStringLiteral("كنترل كاربران");
    d.table = QStringLiteral("kavon_carbar_control");
    d.columns = {{QStringLiteral("attach"), QStringLiteral("توضيح")},
                 {QStringLiteral("amal"), QStringLiteral("نوع عمل")},
                 {QStringLiteral("serial"), QStringLiteral("serial"), 0, true},
                 {QStringLiteral("name"), QStringLiteral("نام كاربر")},
                 {QStringLiteral("datetime"), QStringLiteral("تاريخ / ساعت")}};
    d.tie_order = {QStringLiteral("serial"), QStringLiteral("amal")};
    d.company_confined = true;
    d.purge = kit::log_purge::range;
    // Ends in a space because the first date is joined directly to it in the purge's log row.
    d.purge_text = QStringLiteral("كليه اطلاعات در كنترل كاربران از تاريخ ");
    d.purge_right = QStringLiteral("menu_purge_test");
    return d;
}

} // namespace

// The screen works from the global login and rights, so init() sets both before each test and
// cleanup() takes the rights away again. The tests press the screen's own button and then read the
// table to see what is left.
class tst_log_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    // Lists a company's rows by their one-letter amal in time order. The stamps are text of fixed
    // width with the year first, so sorting them as text sorts them by time.
    QStringList amals(short company)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT amal FROM kavon_carbar_control WHERE company = ? "
                                                                "ORDER BY datetime, amal"),
                                                 {company}))
            out << r.at(0).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        // The login shares the connection with the test, so ownership moves from the unique
        // pointer to a shared one.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, {QStringLiteral("kavon_carbar_control"), QStringLiteral("carbar")});
    }

    void init()
    {
        fixture_.wipe();
        // User 7 of company 1. No stored row has serial 7, so a row bearing it can only be the
        // purge's own.
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().today_persian = QStringLiteral("1403/05/31");
        // The rows sit on the edges of 1403/05/31: "a" is one second before the day, "d" the first
        // moment after it. "c" belongs to another user, and "x" falls on the same day in company
        // 2.
        for (const auto& [stamp, serial, company, amal] :
             {std::tuple{"1403/05/30  23:59:59 ", 1, 1, "a"}, std::tuple{"1403/05/31  08:00:00 ", 1, 1, "b"},
              std::tuple{"1403/05/31  09:00:00 ", 2, 1, "c"}, std::tuple{"1403/05/31  10:00:00 ", 1, 2, "x"},
              std::tuple{"1403/06/01  00:00:00 ", 2, 1, "d"}})
            conn_->exec(QStringLiteral("INSERT INTO kavon_carbar_control (datetime, serial, name, amal, attach, company) "
                                       "VALUES (?, ?, 'n', ?, 't', ?)"),
                        {QString::fromLatin1(stamp), serial, QString::fromLatin1(amal), company});
        rights_result r;
        // Held in capitals while the declaration names it in small letters; the purge has to find
        // it all the same.
        r.held.insert(QStringLiteral("MENU_PURGE_TEST"));
        current_rights().set(r);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Yes deletes the current company's rows of the days, every user's, and
    // writes the purge row; no, or no right, deletes nothing.
    void purge_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QStringList>("kept");   // company 1, the purge row as "حذف"
        QTest::newRow("today") << "1403/05/31" << "1403/05/31" << short(1) << true << QStringList{"a", "d", "حذف"};
        // A blank first date sets no lower limit, so "a" goes along with "b" and "c", and only "d"
        // lies past the last date.
        QTest::newRow("blank first date") << "    /  /  " << "1403/05/31" << short(1) << true << QStringList{"d", "حذف"};
        // A blank last date matches no row, yet the purge counts as done and writes its log row.
        // Dates in the wrong order behave the same way.
        QTest::newRow("blank last date") << "1403/05/31" << "    /  /  " << short(1) << true
                                         << QStringList{"a", "b", "c", "d", "حذف"};
        QTest::newRow("first date after the last")
            << "1403/06/01" << "1403/05/30" << short(1) << true << QStringList{"a", "b", "c", "d", "حذف"};
        QTest::newRow("answered no") << "1403/05/31" << "1403/05/31" << short(0) << true << QStringList{"a", "b", "c", "d"};
        // The answer is still yes here, so only the missing right can hold the purge back.
        QTest::newRow("no right") << "1403/05/31" << "1403/05/31" << short(1) << false << QStringList{"a", "b", "c", "d"};
    }

    void purge()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(short, answer);
        QFETCH(bool, right);
        QFETCH(QStringList, kept);
        // init() has granted the right already, so this case has to take it away before the screen
        // is built.
        if (!right)
            current_rights().clear();
        // Set before the click, because the question is put and answered while click() runs. 1 is
        // yes and 0 is no.
        dialogues_.answer = answer;
        kit::log_screen screen(purging_log(), current_login());
        screen.user_list()->setCurrentIndex(0);
        screen.from_box()->set_date_text(from);
        screen.to_box()->set_date_text(to);
        auto* button = screen.findChild<QPushButton*>(QStringLiteral("mm_delete"));
        QVERIFY(button);
        button->click();
        // The purge row is stamped now, after every stored row.
        QStringList company_1 = amals(1);
        QCOMPARE(company_1, kept);
        // "x" has a stamp within the purged day, so it stays only because the purge keeps to the
        // login's company.
        QCOMPARE(amals(2), QStringList{"x"});
        // The expected list itself says whether a purge row is due, so the data needs no further
        // column.
        const bool purged = kept.contains(QStringLiteral("حذف"));
        if (purged) {
            const auto row = conn_->rows(QStringLiteral("SELECT attach, serial, name FROM kavon_carbar_control WHERE amal = ?"),
                                         {QStringLiteral("حذف")});
            QCOMPARE(row.size(), size_t(1));
            // The text is the declared one, then the two dates as they stand in the boxes, even a
            // blank one. Both sides are trimmed because a blank last date ends in spaces.
            QCOMPARE(row.front().at(0).toString().trimmed(),
                     (QStringLiteral("كليه اطلاعات در كنترل كاربران از تاريخ ") + from + QStringLiteral(" تا ") + to).trimmed());
            QCOMPARE(row.front().at(1).toInt(), 7);
            QVERIFY(dialogues_.shown.contains(kit::log_texts::purged));
            QVERIFY(screen.rows());   // listed again
        } else {
            QVERIFY(!dialogues_.shown.contains(kit::log_texts::purged));
        }
        // The refusal shows exactly when the right is missing. Answering no brings neither this
        // message nor the one for a finished purge.
        QCOMPARE(dialogues_.shown.contains(kit::log_texts::no_right), !right);
    }

    // The admin's inert button and a log without purge are declarations too.
    void no_purge_without_the_declaration()
    {
        kit::log_screen_decl d = purging_log();
        d.purge = kit::log_purge::none;
        kit::log_screen none(d, current_login());
        // Without a purge the button is not made at all, whatever right the user holds.
        QVERIFY(!none.findChild<QPushButton*>(QStringLiteral("mm_delete")));
        d.purge = kit::log_purge::inert;
        kit::log_screen inert(d, current_login());
        // The inert button is there and the right is held, but a click neither asks nor deletes:
        // all four rows stay, no log row is added and no dialogue is shown.
        inert.findChild<QPushButton*>(QStringLiteral("mm_delete"))->click();
        QCOMPARE(amals(1), (QStringList{"a", "b", "c", "d"}));
        QVERIFY(dialogues_.shown.isEmpty());
    }
};

KAVON_DB_TEST_MAIN(tst_log_screen)
#include "tst_log_screen.moc"
