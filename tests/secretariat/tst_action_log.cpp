// The automation's action log on the engine under test: the current
// company's rows by days and user, oldest first, and the screen opened by
// its menu name only with its right.
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/log/log_screen.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "secretariat/admin/action_log_form.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// The action word names the row: "<company><letter>".
struct log_entry {
    // Kept as text of fixed width, two spaces between day and time, so comparing stamps as text
    // also orders them by time: "1403/05/30  23:59:59" comes before "1403/05/31  00:00:00".
    const char* stamp;
    int serial;
    // The name the row itself carries. It may differ from the user's present name, so the tests
    // pick a user by serial.
    const char* name;
    short company;
    const char* amal;
};

// The rows stand on the edges of days: "1b" is the first second of 1403/05/31, "1e" the last, and
// "1a" one second before it begins. A bound that cuts too early or too late changes an expected
// list.
const log_entry entries[] = {
    {"1403/05/30  23:59:59 ", 1, "علي", 1, "1a"},
    {"1403/05/31  00:00:00 ", 2, "سارا", 1, "1b"},
    {"1403/05/31  08:15:00 ", 1, "نام قديم", 1, "1c"},   // the same user under his old name
    {"1403/05/31  09:00:00 ", 1, "علي", 2, "2d"},        // the same user in another company
    {"1403/05/31  23:59:59 ", 2, "سارا", 1, "1e"},
    {"1403/06/01  00:00:01 ", 1, "علي", 1, "1f"},
    {"1403/06/02  10:00:00 ", 2, "سارا", 2, "2g"},
};

QStringList amals(store::query_model& rows)
{
    // Fetched in full before the count below, so the list covers the whole result and not just a
    // first batch.
    rows.fetch_all();
    const int column = rows.column_of(QStringLiteral("amal"));
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, column).toString().trimmed();
    return out;
}

} // namespace

class tst_action_log : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    // Another name for the recorder's own list: clearing it here clears what the recorder holds.
    QStringList& shown_ = dialogues_.shown;

private slots:
    void initTestCase()
    {
        // Ownership passes to the shared pointer, which init() hands to each test's session.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, {QStringLiteral("kavon_carbar_control"), QStringLiteral("carbar")});
        // The description is stored with two spaces on either side; the screen test expects it
        // without them. The rows are put in once, as the tests only read them.
        for (const log_entry& e : entries)
            conn_->exec(QStringLiteral("INSERT INTO kavon_carbar_control (datetime, serial, name, amal, attach, company) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {QString::fromLatin1(e.stamp), e.serial, QString::fromUtf8(e.name), QString::fromLatin1(e.amal),
                         QStringLiteral("  نامه وارده 12  "), e.company});
        // Users: two of company 1 (one row per right), one of company 2.
        for (const auto& [serial, name, company] :
             {std::tuple{1, QStringLiteral("علي"), 1}, std::tuple{1, QStringLiteral("علي"), 1},
              std::tuple{2, QStringLiteral("سارا"), 1}, std::tuple{3, QStringLiteral("بيروني"), 2}})
            conn_->exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, pass_word, radif, supervisor, name_ability, "
                                       "menu_ability, layout_report, layout_print, backup_place, export_place, computer_name, "
                                       "attach) VALUES (?, 0, ?, ?, 'h', 0, 0, 'c', 'k', '', '', '', '', '', '')"),
                        {serial, company, name});
        register_secretariat_forms();
    }

    void init()
    {
        current_login() = test::admin_session(conn_, 1, 1);
        // A fixed "today", so that the dates the screen opens with do not depend on the clock.
        current_login().today_persian = QStringLiteral("1403/05/31");
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        // The rights are shared by the whole process; left in place they would let a later test
        // open a screen that should be refused.
        current_rights().clear();
    }

    // Rows of the other company never appear, whatever the filter; a blank
    // date sets no bound on its side.
    void listing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // 0 stands for every user; listing() turns it into an empty filter value.
        QTest::addColumn<int>("serial");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one day, every user") << "1403/05/31" << "1403/05/31" << 0 << QStringList{"1b", "1c", "1e"};
        // Serial 1 has four rows in these days: "1a", "1c", "1f" and "2d". The last belongs to
        // company 2 and drops out, while "1c" stays despite its old name.
        QTest::newRow("one user, whatever name his rows carry")
            << "1403/05/30" << "1403/06/02" << 1 << QStringList{"1a", "1c", "1f"};
        QTest::newRow("blank first date") << "" << "1403/05/31" << 0 << QStringList{"1a", "1b", "1c", "1e"};
        QTest::newRow("blank last date") << "1403/05/31" << "" << 0 << QStringList{"1b", "1c", "1e", "1f"};
        QTest::newRow("both blank") << "" << "" << 2 << QStringList{"1b", "1e"};
        // Bounds in the wrong order are not swapped: they match nothing.
        QTest::newRow("first date after the last") << "1403/06/01" << "1403/05/31" << 0 << QStringList{};
        QTest::newRow("a day of the other company only") << "1403/06/02" << "1403/06/02" << 0 << QStringList{};
    }

    void listing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, serial);
        QFETCH(QStringList, expected);
        const kit::log_filter filter{from, to, serial ? std::optional<int>(serial) : std::nullopt};
        // The query is run without the screen, from the same definition; the last argument is the
        // company whose rows are wanted.
        store::query_model rows(kit::log_query(*conn_, action_log_screen(), filter, 1));
        QCOMPARE(amals(rows), expected);
    }

    // Opened by its menu's form name: refused without the menu item's right,
    // else the screen with today's dates and the company's users, listing
    // nothing until "محاسبه".
    void the_screen_opens_only_with_its_right()
    {
        // No rights are held yet, so nothing is created and the refusal is the one message
        // recorded.
        QVERIFY(!form_registry::instance().create(QStringLiteral("kavon_auto_carbar_control")));
        QCOMPARE(shown_, QStringList{masterdata::opener_refusal()});
        shown_.clear();

        rights_result r;
        // The right is the form's name in capitals after "MENU_".
        r.held.insert(QStringLiteral("MENU_KAVON_AUTO_CARBAR_CONTROL"));
        current_rights().set(r);
        std::unique_ptr<QWidget> opened(form_registry::instance().create(QStringLiteral("kavon_auto_carbar_control")));
        auto* screen = qobject_cast<kit::log_screen*>(opened.get());
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("كنترل كاربران & اتوماسيون اداري"));
        QVERIFY(!screen->findChild<QPushButton*>(QStringLiteral("mm_delete")));
        QCOMPARE(screen->from_box()->date_text(), QStringLiteral("1403/05/31"));
        QCOMPARE(screen->to_box()->date_text(), QStringLiteral("1403/05/31"));
        // Serial 1 has two rows in carbar, one per right, yet is listed once; serial 3 is of
        // company 2 and is left out.
        QCOMPARE(screen->user_list()->count(), 3);   // every user, علي, سارا
        QVERIFY(!screen->rows());
        // "تا" copies the first date into the last.
        auto* copy = screen->findChild<QPushButton*>(QStringLiteral("SSCommand1"));
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("تا"));
        // The first date is moved to another day before the click, since with both boxes on
        // 1403/05/31 a button that did nothing would pass too. Both dates are then put back for
        // the calculation.
        screen->from_box()->set_date_text(QStringLiteral("1403/05/30"));
        copy->click();
        QCOMPARE(screen->to_box()->date_text(), QStringLiteral("1403/05/30"));
        screen->from_box()->set_date_text(QStringLiteral("1403/05/31"));
        screen->to_box()->set_date_text(QStringLiteral("1403/05/31"));

        QVERIFY(screen->calculate());
        QCOMPARE(amals(*screen->rows()), (QStringList{"1b", "1c", "1e"}));
        const QStringList captions{QStringLiteral("توضيح"), QStringLiteral("نوع عمل"), QStringLiteral("serial"),
                                   QStringLiteral("نام كاربر"), QStringLiteral("تاريخ / ساعت")};
        for (int c = 0; c < captions.size(); ++c)
            QCOMPARE(screen->grid()->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        // The serial keeps its place and caption in the model and is only hidden from view, so the
        // caption check above still counts five columns.
        QVERIFY(screen->grid()->isColumnHidden(2));
        QCOMPARE(screen->grid()->model()->index(0, 0).data().toString(), QStringLiteral("نامه وارده 12"));   // trimmed

        // The user is chosen by name here, but the expected rows are those of serial 2.
        screen->user_list()->setCurrentIndex(screen->user_list()->findText(QStringLiteral("سارا")));
        // The date box's empty mask, separators without digits, must count as a blank date: no
        // lower bound, the last date still 1403/05/31.
        screen->from_box()->set_date_text(QStringLiteral("    /  /  "));
        QVERIFY(screen->calculate());
        QCOMPARE(amals(*screen->rows()), (QStringList{"1b", "1e"}));
        // Cleared after the refusal, the list must still be empty: neither opening nor calculating
        // said anything.
        QVERIFY(shown_.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included at the end, after the class.
KAVON_DB_TEST_MAIN(tst_action_log)
#include "tst_action_log.moc"
