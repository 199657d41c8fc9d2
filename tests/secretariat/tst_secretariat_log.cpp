// The activity log `kavon_carbar_control` in both editions, on the engine
// under test: the current company's rows by days and user, the secretariat
// edition's purge (its range, its question, its right, its row in the log
// and in the system log, all in one transaction) and its print form.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/system_log.h"
#include "database/store/query_model.h"
#include "kit/log/log_screen.h"
#include "kit/opener.h"
#include "masterdata/lists/list_definitions.h"
#include "secretariat/admin/action_log_form.h"
#include "secretariat/admin/action_log_print.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

// An empty date as the date box shows it: ten characters, the same width as "1403/05/31".
const QString blank = QStringLiteral("    /  /  ");
const QString purge_word = QStringLiteral("حذف");

// The action word names the row: "<company><letter>".
struct log_entry {
    // Date, two blanks, time and a trailing blank. The parts run from year to second at fixed
    // width, so sorting the text sorts by time.
    const char* stamp;
    int serial;
    short company;
    const char* amal;
};

// The stamps sit on day boundaries: 1a is one second before 1403/05/31 begins, 1b is its first
// second, 1d its last, and 1e falls just after the next midnight. Users 1 and 2 exist in both
// companies, so a query that forgot the company would pull in 2c or 2f.
const log_entry entries[] = {
    {"1403/05/30  23:59:59 ", 1, 1, "1a"}, {"1403/05/31  00:00:00 ", 2, 1, "1b"}, {"1403/05/31  09:00:00 ", 1, 2, "2c"},
    {"1403/05/31  23:59:59 ", 1, 1, "1d"}, {"1403/06/01  00:00:01 ", 2, 1, "1e"}, {"1403/06/01  10:00:00 ", 2, 2, "2f"},
};

// Any name other than "secretariat" gives the automation edition's log.
const kit::log_screen_decl& edition(const QString& name)
{
    return name == QLatin1String("secretariat") ? secretariat_log_screen() : action_log_screen();
}

// The model is read to its end first, so that rowCount() covers the whole result. Row order is
// kept, which lets callers check sorting as well as content; trimming takes column padding out of
// the comparison.
QStringList amals(store::query_model& rows)
{
    rows.fetch_all();
    const int column = rows.column_of(QStringLiteral("amal"));
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, column).toString().trimmed();
    return out;
}

} // namespace

// Tests run against one database opened in initTestCase(). init() puts the same six log rows,
// users, login and right back before each test, so a purge in one test cannot affect the next.
class tst_secretariat_log : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    // A reference into dialogues_, so it has to stay declared after it: members are initialised in
    // declaration order.
    QStringList& shown_ = dialogues_.shown;

    // Reads the table directly, past the screen and its filter, so it shows what a purge really
    // left. The table name goes in through arg() because an identifier cannot be a bound
    // parameter.
    QStringList stored(const QString& table, short company)
    {
        QStringList out;
        for (const QVariantList& r :
             conn_->rows(QStringLiteral("SELECT amal FROM %1 WHERE company = ? ORDER BY datetime, amal").arg(table), {company}))
            out << r.at(0).toString().trimmed();
        return out;
    }

    // Replaces the whole set of held rights; with false the user holds none.
    void grant(bool on)
    {
        rights_result r;
        if (on)
            r.held.insert(QStringLiteral("MENU_KAVON_CARBAR_CONTROL"));
        current_rights().set(r);
    }

    // Goes through the form registry by name, so the opener's right check runs too. The widget is
    // released from its first owner only once the cast has succeeded; a widget of another type is
    // deleted here and the caller gets null, as it does when opening is refused.
    std::unique_ptr<kit::log_screen> open_secretariat_log()
    {
        std::unique_ptr<QWidget> opened(form_registry::instance().create(QStringLiteral("kavon_carbar_control")));
        auto* screen = qobject_cast<kit::log_screen*>(opened.get());
        if (screen)
            opened.release();
        return std::unique_ptr<kit::log_screen>(screen);
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        // The activity log, the users that fill the screen's combo, and the system log.
        fixture_.create(*conn_, {QStringLiteral("kavon_carbar_control"), QStringLiteral("carbar"),
                                 QStringLiteral("carbar_control")});
        // Must come before the first create() call, which finds the screen by its registered name.
        register_secretariat_forms();
    }

    void init()
    {
        fixture_.wipe();
        for (const log_entry& e : entries)
            conn_->exec(QStringLiteral("INSERT INTO kavon_carbar_control (datetime, serial, name, amal, attach, company) "
                                       "VALUES (?, ?, 'n', ?, 't', ?)"),
                        {QString::fromLatin1(e.stamp), e.serial, QString::fromLatin1(e.amal), e.company});
        // Users of company 1 (one row per right; a name with trailing blanks).
        for (const auto& [serial, name] : {std::pair{1, QStringLiteral("علي")}, std::pair{1, QStringLiteral("علي")},
                                           std::pair{2, QStringLiteral("سارا  ")}})
            conn_->exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, pass_word, radif, supervisor, "
                                       "name_ability, menu_ability, layout_report, layout_print, backup_place, "
                                       "export_place, computer_name, attach) "
                                       "VALUES (?, 0, 1, ?, 'h', 0, 0, 'c', 'k', '', '', '', '', '', '')"),
                        {serial, name});
        // User 7 of company 1. No entry and no listed user has serial 7, so a row carrying it can
        // only come from the action under test.
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().today_persian = QStringLiteral("1403/05/31");
        // Granted before any test opens the screen, since the opener refuses without it.
        grant(true);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Both editions list the current company's rows only, oldest first; a
    // blank date sets no bound on its side.
    void listing_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // 0 stands for every user; listing() turns it into an unset filter.
        QTest::addColumn<int>("serial");
        QTest::addColumn<QStringList>("expected");
        for (const char* e : {"automation", "secretariat"}) {
            const QByteArray name(e);
            // Both ends count as whole days: 1b at 00:00:00 and 1d at 23:59:59 are in, 1a and 1e
            // are out.
            QTest::newRow(name + ": one day") << QString::fromLatin1(e) << "1403/05/31" << "1403/05/31" << 0
                                              << QStringList{"1b", "1d"};
            // Entry 2f has the same serial 2 and lies in the range, but belongs to company 2.
            QTest::newRow(name + ": one user") << QString::fromLatin1(e) << "1403/05/30" << "1403/06/01" << 2
                                               << QStringList{"1b", "1e"};
            QTest::newRow(name + ": blank first date") << QString::fromLatin1(e) << "" << "1403/05/31" << 0
                                                       << QStringList{"1a", "1b", "1d"};
            QTest::newRow(name + ": blank last date") << QString::fromLatin1(e) << "1403/05/31" << "" << 0
                                                      << QStringList{"1b", "1d", "1e"};
            // A reversed range is not swapped; it lists nothing.
            QTest::newRow(name + ": first after last") << QString::fromLatin1(e) << "1403/06/01" << "1403/05/31" << 0
                                                       << QStringList{};
        }
    }

    void listing()
    {
        QFETCH(QString, edition);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, serial);
        QFETCH(QStringList, expected);
        const kit::log_filter filter{from, to, serial ? std::optional<int>(serial) : std::nullopt};
        // The leading :: is needed because QFETCH declares a local named edition that hides the
        // function. The final 1 is the company.
        store::query_model rows(kit::log_query(*conn_, ::edition(edition), filter, 1));
        QCOMPARE(amals(rows), expected);
    }

    // The purge deletes the current company's rows of the Part's range
    // (blank first date: from the oldest; blank last date: nothing), every
    // user's, and writes its row into the log and into the system log; the
    // other company's rows stay; no, or no right, changes nothing.
    void purge_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("user");   // combo row: 0 every user
        // The reply the recorder gives to the question: 1 is yes, 0 is no.
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("right");
        // Rows are read back by stamp, so the purge row comes last only if its stamp is not
        // earlier than 1e's, 1403/06/01, even though the login's day is set to 1403/05/31.
        QTest::addColumn<QStringList>("kept");   // company 1, the purge row last
        // Combo row 1 is user 1, yet user 2's entry 1b goes as well: the chosen user does not
        // narrow a purge.
        QTest::newRow("one day, one user chosen")
            << "1403/05/31" << "1403/05/31" << 1 << short(1) << true << QStringList{"1a", "1e", "حذف"};
        QTest::newRow("blank first date") << blank << "1403/05/31" << 0 << short(1) << true << QStringList{"1e", "حذف"};
        // Nothing is deleted, but the purge still counts as done and leaves its row.
        QTest::newRow("blank last date") << "1403/05/30" << blank << 0 << short(1) << true
                                         << QStringList{"1a", "1b", "1d", "1e", "حذف"};
        QTest::newRow("first after last") << "1403/06/01" << "1403/05/30" << 0 << short(1) << true
                                          << QStringList{"1a", "1b", "1d", "1e", "حذف"};
        QTest::newRow("answered no") << "1403/05/31" << "1403/05/31" << 0 << short(0) << true
                                     << QStringList{"1a", "1b", "1d", "1e"};
        QTest::newRow("no right") << "1403/05/31" << "1403/05/31" << 0 << short(1) << false
                                  << QStringList{"1a", "1b", "1d", "1e"};
    }

    void purge()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, user);
        QFETCH(short, answer);
        QFETCH(bool, right);
        QFETCH(QStringList, kept);
        std::unique_ptr<kit::log_screen> screen = open_secretariat_log();
        QVERIFY(screen);
        grant(right);   // the right is read again when the purge runs
        dialogues_.answer = answer;
        // Three user rows give two names, because the repeated one is listed once; the first item
        // stands for every user.
        QCOMPARE(screen->user_list()->count(), 3);   // every user, علي, سارا
        screen->user_list()->setCurrentIndex(user);
        screen->from_box()->set_date_text(from);
        screen->to_box()->set_date_text(to);
        // The button is found by object name and clicked, so the test covers its connection as
        // well as the purge behind it.
        auto* button = screen->findChild<QPushButton*>(QStringLiteral("mm_delete"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("حذف اطلاعات"));
        button->click();

        QCOMPARE(stored(QStringLiteral("kavon_carbar_control"), 1), kept);
        // 2c lies inside the ranges that cover 1403/05/31, so this fails if the delete ignores the
        // company.
        QCOMPARE(stored(QStringLiteral("kavon_carbar_control"), 2), (QStringList{"2c", "2f"}));
        // Whether a purge is expected is read from the kept rows, which saves a data column.
        const bool purged = kept.contains(purge_word);
        // The dates go in as typed, so a blank one appears as its ten-character mask. The
        // comparison below does not trim, so the trailing blanks of a blank last date must survive
        // storage.
        const QString text = QStringLiteral("كليه اطلاعات در كنترل كاربران از تاريخ ") + from + QStringLiteral(" تا ") + to;
        const auto log_rows = conn_->rows(QStringLiteral("SELECT attach, serial FROM kavon_carbar_control WHERE amal = ?"),
                                          {purge_word});
        const auto system_rows = conn_->rows(QStringLiteral("SELECT attach, serial, amal FROM carbar_control"));
        QCOMPARE(int(log_rows.size()), purged ? 1 : 0);
        QCOMPARE(int(system_rows.size()), purged ? 1 : 0);
        if (purged) {
            QCOMPARE(log_rows.front().at(0).toString(), text);
            QCOMPARE(log_rows.front().at(1).toInt(), 7);
            QCOMPARE(system_rows.front().at(0).toString(), text);
            QCOMPARE(system_rows.front().at(2).toString().trimmed(), purge_word);
            QVERIFY(shown_.contains(kit::log_texts::purge_question));
            QVERIFY(shown_.contains(kit::log_texts::purged));
        } else {
            QVERIFY(!shown_.contains(kit::log_texts::purged));
        }
        // The refusal text must appear exactly when the right is missing, and not after a plain
        // no.
        QCOMPARE(shown_.contains(kit::log_texts::no_right), !right);
    }

    // After a purge up to today, the same range lists exactly its own row.
    void a_purge_up_to_today_lists_only_its_row()
    {
        // The first ten characters of the server's stamp are its date. The server's day is used,
        // not the login's fixed one, so that the range reaches the row the purge writes.
        const QString today = companies::server_stamp(*conn_).left(10);
        std::unique_ptr<kit::log_screen> screen = open_secretariat_log();
        QVERIFY(screen);
        dialogues_.answer = 1;
        screen->from_box()->set_date_text(blank);
        screen->to_box()->set_date_text(today);
        // calculate() is not called here, so the rows checked next come from the purge listing its
        // range again. Its own row lies in that range and has to survive the delete.
        QVERIFY(screen->purge());
        QVERIFY(screen->rows());
        QCOMPARE(amals(*screen->rows()), QStringList{purge_word});
        QCOMPARE(stored(QStringLiteral("kavon_carbar_control"), 2), (QStringList{"2c", "2f"}));
    }

    // The system log's row fails: nothing is deleted and no row is written.
    void a_failed_purge_keeps_everything()
    {
        // Without this table the system log insert fails, and the delete and the log row must be
        // rolled back with it.
        conn_->exec(QStringLiteral("DROP TABLE carbar_control"));
        std::unique_ptr<kit::log_screen> screen = open_secretariat_log();
        QVERIFY(screen);
        dialogues_.answer = 1;
        screen->from_box()->set_date_text(blank);
        screen->to_box()->set_date_text(QStringLiteral("1403/06/01"));
        // The result is kept and checked only after the table is back: a failing QVERIFY leaves
        // the function at once, and the following tests would then lack the table.
        const bool purged = screen->purge();
        test::tables_fixture again;
        again.create(*conn_, {QStringLiteral("carbar_control")});
        QVERIFY(!purged);
        QCOMPARE(stored(QStringLiteral("kavon_carbar_control"), 1), (QStringList{"1a", "1b", "1d", "1e"}));
        QVERIFY(!shown_.contains(kit::log_texts::purged));
    }

    // Each edition opens by its menu's form name with its own right only.
    void each_edition_opens_with_its_own_right_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("purges");
        QTest::newRow("automation") << "kavon_auto_carbar_control" << "MENU_KAVON_AUTO_CARBAR_CONTROL"
                                    << "كنترل كاربران & اتوماسيون اداري" << false;
        QTest::newRow("secretariat") << "kavon_carbar_control" << "MENU_KAVON_CARBAR_CONTROL"
                                     << "كنترل كاربران & کاونخانه" << true;
    }

    void each_edition_opens_with_its_own_right()
    {
        QFETCH(QString, form);
        QFETCH(QString, right);
        QFETCH(QString, caption);
        QFETCH(bool, purges);
        // Takes away the right init() granted, so the first create() has to be refused with a
        // single message.
        current_rights().set(rights_result{});
        QVERIFY(!form_registry::instance().create(form));
        QCOMPARE(shown_, QStringList{masterdata::opener_refusal()});
        rights_result r;
        r.held.insert(right);
        current_rights().set(r);
        std::unique_ptr<QWidget> opened(form_registry::instance().create(form));
        auto* screen = qobject_cast<kit::log_screen*>(opened.get());
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), caption);
        QCOMPARE(bool(screen->findChild<QPushButton*>(QStringLiteral("mm_delete"))), purges);
        // Opening lists nothing; rows() stays null until a calculation or a purge.
        QVERIFY(!screen->rows());
    }

    // The print form: nothing while the grid is empty; the header carries
    // the dates and the chosen user's name.
    void the_print_form_takes_the_filter()
    {
        std::unique_ptr<kit::log_screen> screen = open_secretariat_log();
        QVERIFY(screen);
        report_context context;
        QVERIFY(!show_action_log_print(*screen, context));   // nothing listed yet
        // No entry falls on this day, so the calculation succeeds with an empty grid and there is
        // still no print form.
        screen->from_box()->set_date_text(QStringLiteral("1403/06/05"));
        screen->to_box()->set_date_text(QStringLiteral("1403/06/05"));
        QVERIFY(screen->calculate());
        QVERIFY(!show_action_log_print(*screen, context));   // an empty day

        // A fresh screen, so neither the earlier dates nor the empty listing carry over.
        screen = open_secretariat_log();
        screen->from_box()->set_date_text(QStringLiteral("1403/05/30"));
        screen->to_box()->set_date_text(QStringLiteral("1403/06/01"));
        QCOMPARE(log_print_header_of(*screen).mcarbar, QString());
        // findText() matches the whole text by default, so the name is found only if the list
        // dropped the trailing blanks it was stored with.
        screen->user_list()->setCurrentIndex(screen->user_list()->findText(QStringLiteral("سارا")));
        QVERIFY(screen->calculate());
        const log_print_header header = log_print_header_of(*screen);
        QCOMPARE(header.mdate1, QStringLiteral("1403/05/30"));
        QCOMPARE(header.mdate2, QStringLiteral("1403/06/01"));
        QCOMPARE(header.mcarbar, QStringLiteral("سارا"));
        // Declared after the screen, so the preview is destroyed before the screen it was made
        // from.
        std::unique_ptr<QWidget> preview(show_action_log_print(*screen, context));
        QVERIFY(preview);

        // The layout must have a control for each header value, or a filled header would never
        // reach the page.
        const report_layout layout = action_log_print_def().layout();
        QStringList fields;
        for (const report_band& band : layout.bands)
            for (const report_control& c : band.controls)
                fields << c.name;
        for (const char* f : {"mdate1", "mdate2", "mcarbar"})
            QVERIFY2(fields.contains(QString::fromLatin1(f)), f);
    }
};

// The .moc include that follows is required because the Q_OBJECT class is defined in a .cpp file.
KAVON_DB_TEST_MAIN(tst_secretariat_log)
#include "tst_secretariat_log.moc"
