/*
 * Drives the user administration screen against a test database: the tests type into a
 * carbar_form, tick rights, save, delete or step between users, then check the messages, the state
 * of the screen and the rows read back by SQL. init() gives each test a new connection with two
 * companies, so the serials the tests expect start at 1. The recorder stands between the form and
 * the person at the screen: shown_ collects the message texts and answer_ is the reply to a
 * question. Tests often clear shown_ just before the step they examine, since earlier saves have
 * left messages in it. One test leaves the form out and runs user_rules on two connections at
 * once.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include "access/user_repository.h"
#include "access/user_rights.h"
#include "admin/carbar_form.h"
#include "admin/rights_ticks.h"
#include "admin/user_rules.h"
#include "admin/company_register.h"
#include "database/connection.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "kit/record/record_prompts.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/company_database.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::admin;

namespace {

// A test that reads or writes a further table needs it added here. The history tests insert into
// sale_carbar_control, which is not named in the list, so it has to come with module_log_tables().
const QStringList tables_used = QStringList{QStringLiteral("company"), QStringLiteral("carbar"),
                                             QStringLiteral("carbar_report"), QStringLiteral("carbar_control"),
                                             QStringLiteral("Printer_driver"), QStringLiteral("Kavon_adari"),
                                             QStringLiteral("Kavon_inbox"), QStringLiteral("Kavon_auto_tel"),
                                             QStringLiteral("Kavon_auto_daily"), QStringLiteral("data_public")}
    + test::module_log_tables();

// Counted from 0, so 16 is the last of the 17 menu grids. The number is used both for
// set_menu_tick() and as an index into menu_grids(), so the two must keep the same order.
constexpr int amkan_grid = 16;

using test::count;

// findChild() matches both type and object name and gives null when nothing fits. The callers use
// the result at once, so the names passed must be kept in step with the widgets of the form.
QLineEdit* line(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); }
QPlainTextEdit* note(QWidget* form, const char* name) { return form->findChild<QPlainTextEdit*>(QLatin1String(name)); }

} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each one and around
// each row of a _data slot. The helpers stand above "private slots" so that they are not run as
// tests.
class tst_admin_users : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // The acting user, not the user being edited. The tests that change current_user_serial build
    // a new form afterwards.
    login_state state_;
    test::dialogue_recorder dialogues_;
    // References into dialogues_, so they must stay declared after it: members are initialised in
    // the order of declaration.
    QStringList& shown_ = dialogues_.shown;
    // 0 answers no and 1 answers yes. Tests that leave it alone count on yes, for instance when
    // they delete a user.
    short& answer_ = dialogues_.answer;

    // Types a new user into the screen: name, password, company and the
    // first `menus` rights of the tools grid.
    void type_new_user(carbar_form& form, const QString& name, const QString& password, short company, int menus)
    {
        // Starts a new record even when a stored user is showing, and with no ticks left over: in
        // loading_replaces_the_ticks() a user typed after one with five rights is stored with one.
        form.append();
        form.name_list()->setEditText(name);
        line(&form, "mpass_word")->setText(password);
        // A failing QVERIFY returns from this helper only and the calling test goes on. The "no
        // company" row passes 0, so choose_company(0) has to return true as well.
        QVERIFY(form.choose_company(company));
        for (int row = 0; row < menus; ++row)
            form.ticks().set_menu_tick(amkan_grid, row, true);
        // The ticks were set on the object behind the grids, not by clicks. Saving does not depend
        // on this call: tests that untick a right and save at once still see the change stored.
        form.refresh_grids();
    }

    // Reads the number off the screen, not from the database; the empty screen shows 0.
    int saved_serial(carbar_form& form) { return line(&form, "mserial")->text().toInt(); }

    // The row of the right to manage users in the tools grid.
    static int admin_row(carbar_form& form)
    {
        // Finds the row by its key, so the tests keep working when rows of the catalogue move.
        // Letter case is ignored in the comparison.
        const right_grid& grid = form.ticks().catalogue().menu_grids()[amkan_grid];
        for (size_t row = 0; row < grid.rows.size(); ++row)
            if (grid.rows[row].key.compare(admin_right_key, Qt::CaseInsensitive) == 0)
                return int(row);
        // No row has the key. The test of the last administrator checks for this with
        // admin_row(form) >= 0.
        return -1;
    }

    // A new user of company 1 holding the right to manage users; its serial.
    int add_administrator(carbar_form& form, const QString& name)
    {
        type_new_user(form, name, QStringLiteral("55555"), 1, 1);
        // Has to follow type_new_user(), because the append() in there would drop a tick set
        // earlier.
        form.ticks().set_menu_tick(amkan_grid, admin_row(form), true);
        form.save();
        return saved_serial(form);
    }

private slots:
    void init()
    {
        conn_ = test::company_database(tables_used);
        // The order matters: the first company gets serial 1 and the second serial 2, and the
        // tests name them by these numbers.
        test::add_company(*conn_, QStringLiteral("شركت اول"));
        test::add_company(*conn_, QStringLiteral("شركت دوم"));
        // The acting user has serial 99 and belongs to company 2. It has no row in carbar, so the
        // first user a test saves gets serial 1, and the edited users of company 1 differ from the
        // acting one in both numbers.
        state_ = test::admin_session(conn_, 99, 2);
        rights_result admin;
        // Without a held right the form does not let anyone append. It is set anew for each test
        // because one test clears it and current_rights() is not part of this fixture.
        admin.held.insert(QStringLiteral("MENU_AMKAN_CARBAR"));
        current_rights().set(admin);
        dialogues_.start();
    }

    // QtTest calls this after a failed test too, so the recorder does not run on into the next
    // one. The forms are local to the tests and are gone by now.
    void cleanup()
    {
        dialogues_.stop();
        conn_.reset();
    }

    // Follows one user through a first save and a second save with one right fewer, checking the
    // rights rows, the log and the password after them.
    void save_with_rights_then_untick()
    {
        carbar_form form(state_);
        QCOMPARE(form.machine().state(), record::record_state::empty);
        // The blanks around the name are there on purpose: the stored rows and the log text below
        // must hold it without them.
        type_new_user(form, QStringLiteral(" مريم "), QStringLiteral("12345"), 1, 3);
        form.ticks().set_report_tick(0, 0, true);
        form.ticks().set_report_tick(0, 1, true);
        form.save();
        QCOMPARE(shown_.last(), record::texts::saved);
        const int serial = saved_serial(form);
        QCOMPARE(serial, 1);
        QCOMPARE(form.machine().state(), record::record_state::showing);

        // carbar holds one row for each menu right and repeats the name and company in each. Three
        // ticks therefore give radif 0, 1 and 2, and a plain COUNT(*) counts rights, not users.
        auto rows = conn_->rows(QStringLiteral("SELECT radif, name, company, dashbord FROM carbar ORDER BY radif"));
        QCOMPARE(int(rows.size()), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[size_t(i)][0].toInt(), i);
            QCOMPARE(rows[size_t(i)][1].toString(), QStringLiteral("مريم"));
            QCOMPARE(rows[size_t(i)][2].toInt(), 1);
        }
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_report WHERE serial = 1 AND name_latin = 'hasab'")), 2);
        // The log row names the administrator and the administrator's company.
        auto log = conn_->rows(QStringLiteral("SELECT serial, amal, attach, company FROM carbar_control WHERE amal = 'درج' "
                                              "AND attach LIKE ?"), {QStringLiteral(" تعريف كاربر%")});
        QCOMPARE(int(log.size()), 1);
        // 99 and 2 come from the session set in init(), while the new user itself has serial 1 and
        // company 1, so a mix-up of the two would show.
        QCOMPARE(log[0][0].toInt(), 99);
        QCOMPARE(log[0][2].toString(), QStringLiteral(" تعريف كاربر با نام مريم"));
        QCOMPARE(log[0][3].toInt(), 2);

        // The password box never shows the stored password; empty, it keeps it.
        QVERIFY(line(&form, "mpass_word")->text().isEmpty());
        // Unticks the middle one of three rights. The two left must be numbered 0 and 1 again; had
        // the row merely been removed, the second would still carry radif 2.
        form.ticks().set_menu_tick(amkan_grid, 1, false);
        form.save();
        rows = conn_->rows(QStringLiteral("SELECT radif, menu_ability FROM carbar WHERE serial = 1 ORDER BY radif"));
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[1][0].toInt(), 1);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_control WHERE amal = 'بروزآوري'")), 1);
        const login_check check = user_repository(*conn_).check_login(1, QStringLiteral("مريم"), QStringLiteral("12345"));
        QCOMPARE(check.outcome, login_outcome::accepted);
    }

    // Each row breaks a single rule and is correct otherwise, so the expected message does not
    // depend on the order in which the rules are checked.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("menus");
        QTest::addColumn<QString>("message");
        const QString short_password = record::texts::two_part(user_texts::short_password_1, user_texts::short_password_2);
        // Four characters are refused while 55555 is accepted elsewhere, so the least length is
        // five.
        QTest::newRow("four characters") << "علي" << "1234" << 1 << 1 << short_password;
        QTest::newRow("no password") << "علي" << "" << 1 << 1 << short_password;
        // Five characters as typed but three once the blanks are taken off, so the length must be
        // measured after trimming.
        QTest::newRow("blanks do not count") << "علي" << " 123 " << 1 << 1 << short_password;
        QTest::newRow("no name") << " " << "12345" << 1 << 1 << user_texts::name_missing;
        QTest::newRow("no company") << "علي" << "12345" << 0 << 1 << user_texts::company_missing;
        QTest::newRow("no menu right") << "علي" << "12345" << 1 << 0 << user_texts::no_right;
        // Names that look the same are one name: kaf and yeh in either form.
        const QString taken = record::texts::two_part(user_texts::name_taken_1, user_texts::name_taken_2);
        QTest::newRow("name taken in the company") << "كريمي" << "12345" << 1 << 1 << taken;
        // Differs from the stored name in its letter forms and also by a blank at the end; both
        // must be evened out before the names can match.
        QTest::newRow("taken with the other kaf and yeh") << "کریمی " << "12345" << 1 << 1 << taken;
    }

    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, company);
        QFETCH(int, menus);
        QFETCH(QString, message);
        carbar_form form(state_);
        // This user is what the two "name taken" rows collide with. It holds one right, so
        // `before` is 1.
        type_new_user(form, QStringLiteral("كريمي"), QStringLiteral("55555"), 1, 1);
        form.save();
        const int before = count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar"));
        type_new_user(form, name, password, short(company), menus);
        // The first entry of the company list stands for no company chosen.
        if (company == 0)
            form.findChild<QComboBox*>(QStringLiteral("list_company"))->setCurrentIndex(0);
        shown_.clear();
        form.save();
        // The whole list is compared, so a refusal must show one message and ask nothing.
        QCOMPARE(shown_, QStringList{message});
        // The form stays in the adding state after a refusal, so the save has not moved it on to
        // showing a stored user.
        QCOMPARE(form.machine().state(), record::record_state::adding);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar")), before);
    }

    // The same name in another company is another user.
    void a_name_may_stand_in_two_companies()
    {
        carbar_form form(state_);
        type_new_user(form, QStringLiteral("سارا"), QStringLiteral("55555"), 1, 1);
        form.save();
        type_new_user(form, QStringLiteral("سارا"), QStringLiteral("55555"), 2, 1);
        form.save();
        // Serials run on across companies: the first user of company 2 gets 2, not 1.
        QCOMPARE(saved_serial(form), 2);
    }

    // Changing a stored password applies the same minimum.
    void a_stored_users_new_password_is_measured()
    {
        carbar_form form(state_);
        type_new_user(form, QStringLiteral("رضا"), QStringLiteral("55555"), 1, 1);
        form.save();
        line(&form, "mpass_word")->setText(QStringLiteral("123"));
        shown_.clear();
        form.save();
        QCOMPARE(shown_.first(), record::texts::two_part(user_texts::short_password_1, user_texts::short_password_2));
        // The old password still opens the login, so the refused save has not written the short
        // one.
        QCOMPARE(user_repository(*conn_).check_login(1, QStringLiteral("رضا"), QStringLiteral("55555")).outcome,
                 login_outcome::accepted);
    }

    void no_clear_password_is_stored_anywhere()
    {
        carbar_form form(state_);
        type_new_user(form, QStringLiteral("پنهان"), QStringLiteral("90817"), 1, 2);
        // Puts a row into carbar_report. Without it that table would be empty and the loop below
        // would check nothing there.
        form.ticks().set_report_tick(1, 0, true);
        form.save();
        // A second password sends the change of a stored user through the same check as the first
        // save.
        line(&form, "mpass_word")->setText(QStringLiteral("71809"));
        form.save();
        // SELECT * takes in whatever columns the tables have, so one added later is searched as
        // well.
        for (const QString& table : {QStringLiteral("carbar"), QStringLiteral("carbar_report"),
                                     QStringLiteral("carbar_control")})
            for (const QVariantList& row : conn_->rows(QStringLiteral("SELECT * FROM %1").arg(table)))
                for (const QVariant& value : row) {
                    QVERIFY2(!value.toString().contains(QStringLiteral("90817")), qPrintable(table));
                    QVERIFY2(!value.toString().contains(QStringLiteral("71809")), qPrintable(table));
                }
        // The search would also succeed if the new password had not been stored at all; this shows
        // that it was, and that it works.
        QCOMPARE(user_repository(*conn_).check_login(1, QStringLiteral("پنهان"), QStringLiteral("71809")).outcome,
                 login_outcome::accepted);
    }

    void a_user_with_history_keeps_its_name_and_cannot_go()
    {
        carbar_form form(state_);
        type_new_user(form, QStringLiteral("فروشنده"), QStringLiteral("55555"), 1, 1);
        form.save();
        // The log row is tied to the user by serial 1 in its last column. Its name is 'x', so
        // history is found by the serial and not by the name.
        conn_->exec(QStringLiteral("INSERT INTO sale_carbar_control (datetime, name, company, attach, amal, serial) "
                                   "VALUES ('1403/01/01', 'x', 1, '', 'درج', 1)"));
        // Compared character for character, with the blanks at both ends and the double one
        // inside.
        const QString history = QStringLiteral(" كاربر در اسناد فروش  داراي گردش ميباشد ");

        shown_.clear();
        form.remove();
        // No delete question comes first: for an ordinary user the history is checked before
        // anything is asked.
        QCOMPARE(shown_, QStringList{history});
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar WHERE serial = 1")), 1);

        // Saving asks, and a yes keeps the stored name.
        form.name_list()->setEditText(QStringLiteral("نام ديگر"));
        // A second change beside the name shows that a yes stores the rest of the screen and holds
        // back the name alone.
        line(&form, "mcomputer_name")->setText(QStringLiteral("pc-9"));
        shown_.clear();
        form.save();
        QCOMPARE(shown_.at(0), history);
        QCOMPARE(shown_.at(1), record::texts::two_part(user_texts::history_1, user_texts::history_2));
        auto rows = conn_->rows(QStringLiteral("SELECT DISTINCT name, computer_name FROM carbar WHERE serial = 1"));
        QCOMPARE(rows[0][0].toString(), QStringLiteral("فروشنده"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("pc-9"));
        // A no changes nothing.
        answer_ = 0;
        line(&form, "mcomputer_name")->setText(QStringLiteral("pc-10"));
        form.save();
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT computer_name FROM carbar WHERE serial = 1")).toString(),
                 QStringLiteral("pc-9"));
    }

    // A user's name keys the post, the cartable and the personal rows of the
    // user: while any of them holds it in the user's company, the name stays.
    void a_name_keying_cartable_rows_is_not_changed_data()
    {
        QTest::addColumn<QString>("row");       // an INSERT whose one parameter is the user's name
        QTest::addColumn<QString>("message");   // empty: the rename goes through
        // The common ending of the refusals; each row below puts its own reason in front of it.
        const QString keeps = QStringLiteral(" امکان تغيير نام کاربر وجود ندارد ");
        QTest::newRow("phone book") << "INSERT INTO Kavon_auto_tel (company, name, carbar) VALUES (1, 'x', ?)"
                                    << QStringLiteral(" نام کاربر داراي دفتر تلفن شخصي ميباشد") + keeps;
        QTest::newRow("notebook") << "INSERT INTO Kavon_auto_daily (company, date, carbar) VALUES (1, '1404/01/01', ?)"
                                  << QStringLiteral(" نام کاربر داراي دفتر يادداشت ميباشد") + keeps;
        QTest::newRow("personal file") << "INSERT INTO data_public (company, sanad, no_sanad, radif, carbar) VALUES (1, 0, 99, 0, ?)"
                                       << QStringLiteral(" نام کاربر داراي اسناد شخصي ميباشد") + keeps;
        QTest::newRow("received item") << "INSERT INTO Kavon_inbox (serial, company, girandeh) VALUES (1, 1, ?)"
                                       << QStringLiteral(" نام کاربر داراي سابقه ارجاع ميباشد") + keeps;
        // Sender and receiver stand in different columns, faras and girandeh, but lead to the same
        // message.
        QTest::newRow("sent item") << "INSERT INTO Kavon_inbox (serial, company, faras) VALUES (1, 1, ?)"
                                   << QStringLiteral(" نام کاربر داراي سابقه ارجاع ميباشد") + keeps;
        // The post is named 'p' and the user stands in person_add, so this reaches the
        // substitute's message and not the one for an own post.
        QTest::newRow("substitute of a post") << "INSERT INTO Kavon_adari (company, serial, name, person_add) VALUES (1, 1, 'p', ?)"
                                              << QStringLiteral(" نام کاربر به عنوان شخص جايگزين در اتوماسيون ثبت شده است") + keeps;
        QTest::newRow("own post") << "INSERT INTO Kavon_adari (company, serial, name) VALUES (1, 1, ?)"
                                  << QStringLiteral(" نام کاربر در ليست کاربران اتوماسيون ثبت شده است") + keeps;
        // The counterpart of the first row: the name is the same, but the entry belongs to company
        // 2 while the user is in company 1, so the rename is allowed.
        QTest::newRow("another company's phone book") << "INSERT INTO Kavon_auto_tel (company, name, carbar) VALUES (2, 'x', ?)"
                                                      << QString();
        // Differs from "personal file" by sanad 5 in place of 0. The name in such a row does not
        // stop the rename.
        QTest::newRow("a letter's file") << "INSERT INTO data_public (company, sanad, no_sanad, radif, carbar) VALUES (1, 5, 11, 0, ?)"
                                         << QString();
    }

    void a_name_keying_cartable_rows_is_not_changed()
    {
        QFETCH(QString, row);
        QFETCH(QString, message);
        carbar_form form(state_);
        type_new_user(form, QStringLiteral("حسن"), QStringLiteral("55555"), 1, 1);
        form.save();
        // Inserted after the user is stored and before the rename, so the save has to look in the
        // database at that moment.
        conn_->exec(row, {QStringLiteral("حسن")});
        form.name_list()->setEditText(QStringLiteral("حسين"));
        shown_.clear();
        form.save();
        const QString stored = conn_->scalar(QStringLiteral("SELECT DISTINCT name FROM carbar WHERE serial = 1")).toString();
        if (message.isEmpty()) {
            QCOMPARE(shown_.last(), record::texts::saved);
            QCOMPARE(stored, QStringLiteral("حسين"));
        } else {
            // Unlike the history case there is no question to answer yes to: the save ends here
            // and the old name stays.
            QCOMPARE(shown_, QStringList{message});
            QCOMPARE(stored, QStringLiteral("حسن"));
        }
    }

    // What the user's own screens changed meanwhile survives a save here;
    // the backup folder is stored as typed.
    void other_screens_values_survive_a_save()
    {
        carbar_form form(state_);
        type_new_user(form, QStringLiteral("نگار"), QStringLiteral("55555"), 1, 1);
        note(&form, "mbackup_place")->setPlainText(QStringLiteral("/Srv/Backup/Negar"));
        form.save();
        user_repository users(*conn_);
        user_mail_settings mail;
        mail.server = QStringLiteral("smtp.example");
        mail.subject = QStringLiteral("گزارش");
        // Written past the open form, which was filled before these values existed. A save that
        // wrote back all the form had loaded would wipe them out.
        users.set_mail_settings(1, mail);
        // 4 and 7 come back below as background and background_set.
        users.set_background(1, 1, 4, 7);

        line(&form, "mcomputer_name")->setText(QStringLiteral("pc-1"));
        form.save();
        const auto stored = users.load(1);
        QCOMPARE(stored->settings.mail.server, QStringLiteral("smtp.example"));
        QCOMPARE(stored->settings.mail.subject, QStringLiteral("گزارش"));
        QCOMPARE(stored->settings.background, 4);
        QCOMPARE(stored->settings.background_set, 7);
        QCOMPARE(stored->settings.computer_name, QStringLiteral("pc-1"));
        // The mixed capitals would show any change of letter case on the way to the database.
        QCOMPARE(stored->settings.backup_place, QStringLiteral("/Srv/Backup/Negar"));
        QCOMPARE(note(&form, "mbackup_place")->toPlainText(), QStringLiteral("/Srv/Backup/Negar"));
    }

    // The rows of the serial are gone (or are another user's now): the save
    // offers to store the screen as a new user.
    void a_user_deleted_elsewhere_is_saved_as_new()
    {
        carbar_form form(state_);
        // This first user stays stored, so the highest serial is still 1 after the second user is
        // removed.
        type_new_user(form, QStringLiteral("الف"), QStringLiteral("55555"), 1, 1);
        form.save();
        type_new_user(form, QStringLiteral("ب"), QStringLiteral("55555"), 1, 1);
        form.save();
        QCOMPARE(saved_serial(form), 2);
        // Goes round the form, which still shows serial 2 as a stored user.
        user_repository(*conn_).remove(2);

        shown_.clear();
        answer_ = 0;
        form.save();
        QCOMPARE(shown_, QStringList{record::texts::two_part(user_texts::stale_1, user_texts::stale_2)});
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar WHERE serial = 2")), 0);

        answer_ = 1;
        // The old password went with the deleted rows and the box is empty after a save, so
        // storing the screen as a new user needs one typed again.
        line(&form, "mpass_word")->setText(QStringLiteral("66666"));
        form.save();
        // The number is given out again: with 1 the highest serial left, the next is 2, the same
        // as before the deletion.
        QCOMPARE(saved_serial(form), 2);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar WHERE serial = 2 AND name = 'ب'")), 1);
        // Two first saves and the renewed one make three; the last is logged as an insert, not as
        // a change.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_control WHERE amal = 'درج' AND attach LIKE ?"),
                       {QStringLiteral(" تعريف كاربر%")}),
                 3);
    }

    void delete_shows_the_next_user_or_the_empty_screen()
    {
        carbar_form form(state_);
        for (const char* n : {"يك", "دو", "سه"}) {
            type_new_user(form, QString::fromUtf8(n), QStringLiteral("55555"), 1, 1);
            form.save();
        }
        form.go(record::step::first);
        form.go(record::step::next);
        QCOMPARE(saved_serial(form), 2);
        shown_.clear();
        form.remove();
        QCOMPARE(shown_, (QStringList{record::texts::delete_question, record::texts::deleted}));
        // Of 1, 2 and 3 the middle one is deleted and the form moves on to 3. Deleting 3, which
        // has no follower, falls back to 1.
        QCOMPARE(saved_serial(form), 3);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_report WHERE serial = 2")), 0);
        form.remove();
        QCOMPARE(saved_serial(form), 1);
        shown_.clear();
        form.remove();
        QCOMPARE(form.machine().state(), record::record_state::empty);
        // When the last user goes, the question is the only message: the emptied screen takes the
        // place of the "deleted" text.
        QCOMPARE(shown_, QStringList{record::texts::delete_question});
        QCOMPARE(line(&form, "mserial")->text(), QStringLiteral("0"));
    }

    // Loading a user shows its ticks and no tick of the user shown before.
    void loading_replaces_the_ticks()
    {
        carbar_form form(state_);
        type_new_user(form, QStringLiteral("زياد"), QStringLiteral("55555"), 1, 5);
        form.save();
        type_new_user(form, QStringLiteral("کم"), QStringLiteral("55555"), 2, 1);
        form.save();
        form.go(record::step::first);
        // Five rights against one below: a tick left behind by the first user would make the
        // second count larger than 1.
        QCOMPARE(int(form.ticks().ticked_menu_rights().size()), 5);
        form.go(record::step::next);
        QCOMPARE(int(form.ticks().ticked_menu_rights().size()), 1);
        // The list names every user of every company.
        form.findChild<QComboBox*>(QStringLiteral("mname"))->showPopup();
        QCOMPARE(form.name_list()->count(), 2);
        form.name_list()->hidePopup();
        // The form stands on the second user at this point, so the name checked next shows that
        // the pick really loaded another one.
        form.pick_user(1);
        QCOMPARE(form.name_list()->currentText(), QStringLiteral("زياد"));
    }

    void the_administrator_right_governs_the_screen()
    {
        current_rights().clear();
        carbar_form form(state_);
        QVERIFY(!form.button(record::record_button::append)->isEnabled());
        // Called directly, past the disabled button, to show that the form itself refuses as well.
        form.append();
        QCOMPARE(form.machine().state(), record::record_state::empty);

        // The first run, with no user at all, needs no right.
        kit::screen_access first_run;
        first_run.first_run = true;
        // The rights are still cleared here, so it is first_run alone that opens the screen.
        carbar_form setup(state_, first_run);
        type_new_user(setup, QStringLiteral("مدير"), QStringLiteral("55555"), 1, 1);
        setup.save();
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar")), 1);
    }

    // The rights tabs belong to the user being typed: they can be opened
    // and ticked before the first save.
    void rights_tabs_are_usable_for_a_new_user()
    {
        carbar_form form(state_);
        form.append();
        // No serial exists yet at this point. The index is read back after each change because a
        // form that barred the tab could set it back.
        form.tabs()->setCurrentIndex(1);
        QCOMPARE(form.tabs()->currentIndex(), 1);
        form.tabs()->setCurrentIndex(2);
        QCOMPARE(form.tabs()->currentIndex(), 2);
        QCOMPARE(form.machine().state(), record::record_state::adding);
    }

    // A user whose company row is gone shows its stored code and keeps it
    // through a plain save.
    void a_user_of_a_vanished_company_keeps_its_code()
    {
        carbar_form form(state_);
        type_new_user(form, QStringLiteral("يتيم"), QStringLiteral("55555"), 2, 1);
        form.save();
        type_new_user(form, QStringLiteral("ديگر"), QStringLiteral("55555"), 1, 1);
        form.save();
        // Removes the company while the form shows a user of the other one, so the gap is met on
        // loading serial 1.
        conn_->exec(QStringLiteral("DELETE FROM company WHERE serial = 2"));
        form.go(record::step::first);
        auto* companies = form.findChild<QComboBox*>(QStringLiteral("list_company"));
        // With no company row there is no name to show, so the code stands in as the text. The
        // entry must also carry it as data, since a save with no company chosen is refused.
        QCOMPARE(companies->currentData().toInt(), 2);
        QCOMPARE(companies->currentText(), QStringLiteral("2"));
        line(&form, "mcomputer_name")->setText(QStringLiteral("pc-2"));
        QVERIFY(form.save());
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar WHERE serial = 1 AND company = 2")), 1);
        // Stepping to a user of a stored company shows that company again.
        form.go(record::step::next);
        QCOMPARE(companies->currentData().toInt(), 1);
    }

    // Nobody locks the users out: the logged-in user, and the last user of
    // a company holding the right to manage users, keep it and stay.
    void the_last_administrator_and_the_acting_user_stay()
    {
        carbar_form form(state_);
        const int first = add_administrator(form, QStringLiteral("مدير يك"));
        QVERIFY(admin_row(form) >= 0);

        // The only holder in company 1: neither deleted nor stripped.
        shown_.clear();
        form.remove();
        // The question comes first and the refusal after the yes, so this rule is checked later
        // than the history of an ordinary user.
        QCOMPARE(shown_, (QStringList{record::texts::delete_question, user_texts::last_admin}));
        form.ticks().set_menu_tick(amkan_grid, admin_row(form), false);
        shown_.clear();
        QVERIFY(!form.save());
        QCOMPARE(shown_, QStringList{user_texts::last_admin});
        QVERIFY(user_repository(*conn_).menu_keys(first, 1).contains(admin_right_key, Qt::CaseInsensitive));

        // With a second holder, the first may go ...
        form.cancel();
        // The cancel before this drops the unsaved untick, so the second administrator is not
        // typed over a half-changed first one.
        const int second = add_administrator(form, QStringLiteral("مدير دو"));
        QVERIFY(form.show_key(first));
        shown_.clear();
        form.remove();
        QCOMPARE(shown_, (QStringList{record::texts::delete_question, record::texts::deleted}));

        // ... but not the user who is logged in.
        state_.current_user_serial = second;
        carbar_form own(state_);
        // A new form opens on the logged-in user when that user has rows in carbar.
        QCOMPARE(own.machine().loaded_key().toInt(), second);
        // With a third administrator the rule of the last holder no longer applies, so the
        // refusals below can come only from the rules on the acting user.
        add_administrator(own, QStringLiteral("مدير سه"));
        QVERIFY(own.show_key(second));
        shown_.clear();
        own.remove();
        QCOMPARE(shown_, (QStringList{record::texts::delete_question, user_texts::self_delete}));
        own.ticks().set_menu_tick(amkan_grid, admin_row(own), false);
        shown_.clear();
        QVERIFY(!own.save());
        QCOMPARE(shown_, QStringList{user_texts::self_strip});
        // Three were added and one deleted. DISTINCT is needed because each of them may have
        // several rows.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(DISTINCT serial) FROM carbar")), 2);
    }

    // The logged-in administrator has history (every login writes log
    // rows): deleting itself is refused with the self-delete reason, never
    // with the place of its history.
    void the_acting_user_with_history_hears_the_self_delete_reason()
    {
        carbar_form form(state_);
        const int own = add_administrator(form, QStringLiteral("مدير يك"));
        // A second holder of the right keeps the rule of the last administrator out of this test.
        add_administrator(form, QStringLiteral("مدير دو"));
        conn_->exec(QStringLiteral("INSERT INTO sale_carbar_control (datetime, name, company, attach, amal, serial) "
                                   "VALUES ('1403/01/01', 'x', 1, '', 'درج', ?)"),
                    {own});
        state_.current_user_serial = own;
        carbar_form mine(state_);
        QVERIFY(mine.show_key(own));
        shown_.clear();
        mine.remove();
        // An ordinary user with history is refused before any question; for the acting user the
        // question appears and its own reason follows.
        QCOMPARE(shown_, (QStringList{record::texts::delete_question, user_texts::self_delete}));
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar WHERE serial = ?"), {own}) > 0, true);
    }

    // Two administrators save new users at the same moment: the second
    // waits for the first's lock and takes the next serial.
    void two_administrators_get_different_serials()
    {
        const connection_params params = conn_->params();
        rights_ticks ticks;
        ticks.set_menu_tick(amkan_grid, 0, true);
        user_form first;
        first.name = QStringLiteral("اول");
        first.password = QStringLiteral("55555");
        first.company = 1;
        user_form second = first;
        second.name = QStringLiteral("دوم");

        // Opened before the first save so that what that save locks stays locked until the commit
        // below, while the second station starts.
        transaction tx(*conn_);
        user_rules rules(*conn_, {99, QStringLiteral("مدير"), 2});
        // std::nullopt in place of a key means a new user. The serial is known here although
        // nothing is committed yet.
        QCOMPARE(rules.save(first, ticks, std::nullopt).key.toInt(), 1);
        int other_serial = -1;
        QString failure;
        // The lambda writes other_serial on the other thread through a reference, so the value may
        // be read only after wait() has returned.
        QThread* other = test::start_second_station(params, failure, [&](connection& conn2) {
            user_rules rules2(conn2, {98, QStringLiteral("مدير دوم"), 2});
            other_serial = rules2.save(second, ticks, std::nullopt).key.toInt();
        });
        // Must come before wait(): the second save waits for this transaction, and waiting for the
        // thread first would leave both standing until the time runs out.
        tx.commit();
        QVERIFY(other->wait(60000));
        delete other;
        // Checked before the serial, so that an error on the other thread is reported by its own
        // text and not as a serial of -1.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(other_serial, 2);
    }
};

KAVON_DB_TEST_MAIN(tst_admin_users)
#include "tst_admin_users.moc"
