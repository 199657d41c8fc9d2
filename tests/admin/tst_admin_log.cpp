/*
 * Checks the reading of the action log by date range and user, the calendar step to the following
 * day, and the screen that puts a listing in a grid. init() writes five rows marked a to e, placed
 * around two midnights, so that an expected listing is simply a list of letters. The screen test
 * uses the same rows and adds users, because the screen offers users to choose from.
 */
#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include "access/user_repository.h"
#include "admin/carbar_control_form.h"
#include "admin/system_log_query.h"
#include "database/connection.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::admin;

namespace {

// The user name is made from the serial, so it matches no user saved in the tests. The last column
// is written with blanks around it, which the grid must not show.
void log_row(connection& conn, const QString& stamp, int serial, short company, const QString& amal,
             const QString& attach = QStringLiteral("شرح"))
{
    conn.exec(QStringLiteral("INSERT INTO carbar_control (datetime, serial, name, amal, attach, company, farsi_saz) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {stamp, serial, QStringLiteral("كاربر %1").arg(serial), amal, attach, company, QStringLiteral(" 1 ")});
}

// Keeps the order of the lines, so comparing the result checks the sorting as well as the choice
// of rows.
QStringList amals(const std::vector<log_line>& lines)
{
    QStringList out;
    for (const log_line& l : lines)
        out << l.amal;
    return out;
}

} // namespace

class tst_admin_log : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;

private slots:
    void init()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("carbar"), QStringLiteral("carbar_report"),
                                     QStringLiteral("carbar_control")});
        // The stamps sit at the edges of 1403/05/31: a is one second before it, b its first
        // second, d its last, and e just after the next midnight. Serial and company vary
        // separately, so a mix-up of the two changes the result.
        log_row(*conn_, QStringLiteral("1403/05/30  23:59:59 "), 1, 1, QStringLiteral("a"));
        log_row(*conn_, QStringLiteral("1403/05/31  00:00:00 "), 2, 2, QStringLiteral("b"));
        log_row(*conn_, QStringLiteral("1403/05/31  08:15:00 "), 1, 2, QStringLiteral("c"));
        log_row(*conn_, QStringLiteral("1403/05/31  23:59:59 "), 2, 1, QStringLiteral("d"));
        log_row(*conn_, QStringLiteral("1403/06/01  00:00:01 "), 1, 1, QStringLiteral("e"), QStringLiteral("  فاصله  "));
    }
    void cleanup() { conn_.reset(); }

    void the_day_after_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("after");
        // The first six Persian months have 31 days and the next five have 30. The twelfth has 29,
        // or 30 in a leap year such as 1403.
        QTest::newRow("month end") << "1403/05/31" << "1403/06/01";
        QTest::newRow("autumn month end") << "1403/07/30" << "1403/08/01";
        QTest::newRow("Esfand 29 of a leap year") << "1403/12/29" << "1403/12/30";
        QTest::newRow("Esfand 30") << "1403/12/30" << "1404/01/01";
        QTest::newRow("Esfand 29 of a common year") << "1402/12/29" << "1403/01/01";
        // Input that is no valid date gives an empty text.
        QTest::newRow("no month 13") << "1403/13/01" << "";
        QTest::newRow("not a date") << "1403-05-01" << "";
    }

    void the_day_after()
    {
        QFETCH(QString, day);
        QFETCH(QString, after);
        QCOMPARE(day_after(day), after);
    }

    void listing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("serial");
        QTest::addColumn<QStringList>("expected");
        // The last date counts to its end: d at 23:59:59 is in, e one second after the next
        // midnight is out.
        QTest::newRow("one whole day") << "1403/05/31" << "1403/05/31" << 0 << QStringList{"b", "c", "d"};
        QTest::newRow("two days, oldest first") << "1403/05/30" << "1403/05/31" << 0 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("first date after the last") << "1403/06/01" << "1403/05/31" << 0 << QStringList{};
        // One user's rows in every company.
        QTest::newRow("one user") << "1403/05/30" << "1403/06/01" << 1 << QStringList{"a", "c", "e"};
        QTest::newRow("open start") << "" << "1403/05/30" << 0 << QStringList{"a"};
    }

    void listing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, serial);
        QFETCH(QStringList, expected);
        // A serial of 0 in the table means every user and becomes an empty optional, not a search
        // for user 0.
        log_filter f{from, to, serial ? std::optional<int>(serial) : std::nullopt};
        QCOMPARE(amals(read_system_log(*conn_, f)), expected);
    }

    void the_screen_lists_and_checks_its_dates()
    {
        user_record u;
        u.name = QStringLiteral("زهرا");
        u.company = 1;
        u.menu_rights.push_back({QStringLiteral("x"), QStringLiteral("menu_kavon")});
        user_repository(*conn_).save(u, QStringLiteral("55555"));
        // Starts from a blank record, so the first user's menu right is not carried over into the
        // second.
        u = user_record();
        u.name = QStringLiteral("بيرون");
        u.company = 2;
        u.menu_rights.push_back({QStringLiteral("x"), QStringLiteral("menu_kavon")});
        user_repository(*conn_).save(u, QStringLiteral("55555"));

        login_state state;
        state.shared_connection = conn_;
        state.current_company = 1;
        state.today_persian = QStringLiteral("1403/05/31");
        test::dialogue_recorder dialogues;
        dialogues.start();
        dialogues.answer = 0;
        QStringList& shown = dialogues.shown;
        carbar_control_form form(state);
        QCOMPARE(form.from_box()->date_text(), QStringLiteral("1403/05/31"));
        // Only the current company's users are offered, after "every user".
        QCOMPARE(form.user_list()->count(), 2);
        QCOMPARE(form.user_list()->itemText(1), QStringLiteral("زهرا"));

        QVERIFY(form.calculate());
        // The rows are b, c and d. Two of them belong to company 2: the current company limits the
        // users offered, not the rows listed.
        QCOMPARE(form.grid()->model()->rowCount(), 3);
        QCOMPARE(form.grid()->model()->index(0, 0).data().toString(), QStringLiteral("1"));   // trimmed

        form.from_box()->set_date_text(QStringLiteral("1403/05/30"));
        form.to_box()->set_date_text(QStringLiteral("1403/06/01"));
        // The listing goes by the user's serial. The rows of serial 1 are a, c and e, though the
        // name stored in them is not this user's.
        form.user_list()->setCurrentIndex(1);
        QVERIFY(form.calculate());
        QCOMPARE(form.grid()->model()->rowCount(), 3);
        // The third row is e, whose text was stored with two blanks on either side.
        QCOMPARE(form.grid()->model()->index(2, 1).data().toString(), QStringLiteral("فاصله"));

        // Copies the first date over the last, so 1403/06/01 gives way to 1403/05/30.
        form.copy_date();
        QCOMPARE(form.to_box()->date_text(), QStringLiteral("1403/05/30"));

        form.to_box()->set_date_text(QStringLiteral("1403/13/01"));
        QVERIFY(!form.calculate());
        // The list was never cleared, so this also shows that the earlier listings raised no
        // message.
        QCOMPARE(shown, QStringList{date_messages::month_range});
    }
};

KAVON_DB_TEST_MAIN(tst_admin_log)
#include "tst_admin_log.moc"
