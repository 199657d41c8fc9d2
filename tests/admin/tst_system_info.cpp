// The system information screen's rules and the personal settings: first
// day of the year, zoom, grid layouts, the service code, the statement box,
// the remote-support address and the user's own password.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "access/password_hash.h"
#include "access/user_repository.h"
#include "admin/personal_settings_form.h"
#include "admin/personal_settings_rules.h"
#include "admin/system_info_form.h"
#include "admin/system_info_rules.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/dialect.h"
#include "database/dialect_extra_backup.h"
#include "database/dialect_extra_maintenance.h"
#include "database/schema_builder.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Counts the whole table. init builds it anew for each test, so the number is exactly what the
// running test has logged.
int log_rows(connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT count(*) FROM carbar_control")).toInt();
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and once more for each data row,
// so no test sees rows left by another. Installation settings are reached without the connection,
// so the tests that set them to something also clear them again.
class tst_system_info : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    // The session handed to the forms and to the personal settings; tests also read it back,
    // because a save must reach the running session as well as the database.
    login_state state_;
    // Must stay equal to state_.current_user_serial, since the tests load the user's row by this
    // number while the code under test takes it from the session.
    int serial_ = 0;

private slots:
    // Runs once, ahead of the first init, so the temporary data root is in place before a database
    // is opened or a setting written.
    void initTestCase() { data_root::set(test::temp_data_root()); }

    void init()
    {
        conn_ = test::fresh_database();
        // The tables have to exist before the insert below and before any test adds a user or a
        // log row.
        test::create_tables(*conn_, {QStringLiteral("main_setup"), QStringLiteral("carbar"),
                                     QStringLiteral("carbar_report"), QStringLiteral("carbar_control")});
        // One setup row, starting at 1. Tests change it with an UPDATE that has no WHERE, and
        // statement_box relies on the 1 to prove that a refused statement did nothing.
        conn_->exec(QStringLiteral("INSERT INTO main_setup (first_day_year) VALUES (1)"));
        // Just a number for the session; tests that need a real user row call add_user, which
        // replaces it.
        serial_ = 7;
        state_ = test::admin_session(conn_, serial_, 1);
    }

    // The signed-in user's rows, for the tests that read or change them
    // (a password hash is slow on purpose, so only those make one).
    void add_user()
    {
        user_record user;
        user.name = QStringLiteral("مدير");
        user.company = 1;
        user.menu_rights.push_back({QStringLiteral("تعريف كاربر"), QStringLiteral("menu_amkan_carbar")});
        // The key of the saved row becomes the serial, and 12345 is the password that the password
        // tests start from.
        serial_ = user_repository(*conn_).save(user, QStringLiteral("12345")).key.toInt();
        // Without this the session would keep the serial from init, and the settings saved through
        // it would miss the new row.
        state_.current_user_serial = serial_;
    }

    void cleanup()
    {
        // The session was made from the connection, so it is emptied before the connection itself
        // is released.
        state_ = login_state();
        conn_.reset();
    }

    // Days are numbered from Saturday as 1, so Monday is 3 and Friday 7. A text outside the list
    // falls back to 1.
    void first_day_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::newRow("monday") << QStringLiteral("دو شنبه") << 3;
        QTest::newRow("friday") << QStringLiteral("جمعه") << 7;
        QTest::newRow("not in the list") << QStringLiteral("روز") << 1;
    }

    void first_day()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        QCOMPARE(system_info::store_first_day_of_year(*conn_, text), stored);
        QCOMPARE(system_info::first_day_of_year(*conn_), stored);
        // Turns the number back into its name. The unknown text was stored as 1, so it comes back
        // as Saturday's name and not as the text given.
        QCOMPARE(system_info::week_day_text(stored), stored == 1 ? QStringLiteral("شنبه") : text);
    }

    // The screen shows the stored day, stores the list's day when the list
    // loses the focus, and saves the zoom when it closes.
    void screen_first_day_and_zoom()
    {
        // Closing the screen writes the zoom to the user's row, which is loaded again at the end,
        // so the row must exist.
        add_user();
        conn_->exec(QStringLiteral("UPDATE main_setup SET first_day_year = 3"));
        state_.zoom_percent = 0;
        // Made on the heap because WA_DeleteOnClose makes the form delete itself; the QPointer
        // turns null when that happens.
        auto* form = new admin::system_info_form(state_);
        form->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<admin::system_info_form> guard(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->week_box()->currentText(), QStringLiteral("دو شنبه"));
        QCOMPARE(form->zoom_box()->currentText(), QStringLiteral("0"));
        form->week_box()->setCurrentText(QStringLiteral("جمعه"));
        // Setting the text from code moves no focus, so the step that follows a lost focus is
        // called directly.
        form->store_first_day();
        QCOMPARE(system_info::first_day_of_year(*conn_), 7);
        // The third entry of the list is 50 percent, as the two checks at the end show.
        form->zoom_box()->setCurrentIndex(2);
        form->close();
        // The deletion is deferred to the event loop, so the check has to keep processing events
        // until the pointer is null.
        QTRY_VERIFY(guard.isNull());
        // The zoom must arrive in both places: in the session, for the windows opened next, and in
        // the user's row, for the next sign-in.
        QCOMPARE(state_.zoom_percent, short(50));
        QCOMPARE(user_repository(*conn_).load(serial_)->settings.zarib_resize, 50);
    }

    void grid_layouts_deleted()
    {
        QTemporaryDir folder;
        QCOMPARE(system_info::delete_grid_layouts(folder.path()), 0);
        // Two different extensions, to show that files are deleted and counted whatever their
        // ending. The sub-folder made afterwards is neither counted nor removed, hence 2 and not
        // 3.
        for (const char* name : {"a.xml", "b.lay"}) {
            QFile f(QDir(folder.path()).filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QDir(folder.path()).mkdir(QStringLiteral("kept"));
        QCOMPARE(system_info::delete_grid_layouts(folder.path()), 2);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("kept")});
        // Qt takes an empty path for the current directory, so this case must give 0 and not reach
        // the files the test was started beside.
        QCOMPARE(system_info::delete_grid_layouts(QString()), 0);
    }

    // The code is kept only as a hash; without the setting nothing opens.
    void service_code()
    {
        installation_settings::set_value(QStringLiteral("service_code"), QString());
        QVERIFY(!system_info::service_code_matches(QString()));
        QVERIFY(!system_info::service_code_matches(QStringLiteral("1234567")));
        QVERIFY(system_info::set_service_code(QStringLiteral("1234567")));
        const QString stored = installation_settings::value(QStringLiteral("service_code"));
        // Looks for the code anywhere in the stored text, so a value that merely wraps the plain
        // code would fail too.
        QVERIFY(!stored.contains(QStringLiteral("1234567")));
        QVERIFY(system_info::service_code_matches(QStringLiteral("1234567")));
        QVERIFY(!system_info::service_code_matches(QStringLiteral("7654321")));

        // On the screen a right code shows the statement box; a wrong one
        // only hides the code box again.
        admin::system_info_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.show_code_box();
        // isHidden tells whether the box itself was hidden, whatever the state of its parent
        // window; isVisible would depend on both.
        QVERIFY(!form.code_box()->isHidden());
        form.code_box()->setText(QStringLiteral("1111111"));
        form.try_service_code();
        QVERIFY(!form.in_service_mode());
        QVERIFY(form.code_box()->isHidden());
        QVERIFY(form.statement_box()->isHidden());
        // The wrong try hid the code box, so it has to be brought out again before the second try.
        form.show_code_box();
        form.code_box()->setText(QStringLiteral("1234567"));
        form.try_service_code();
        QVERIFY(form.in_service_mode());
        QVERIFY(!form.statement_box()->isHidden());
        installation_settings::set_value(QStringLiteral("service_code"), QString());
    }

    // The verdict rests on two letters: Arabic kaf (U+0643) means the converter is installed,
    // keheh (U+06A9) without a kaf means it is missing. With neither, as in ";;" or an empty
    // probe, there is no verdict and the message is empty.
    void keyboard_test_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("message");
        QTest::newRow("arabic kaf") << QString(QChar(0x0643)) << system_info::texts::keyboard_converter_installed;
        QTest::newRow("keheh") << QString(QChar(0x06A9)) << system_info::texts::keyboard_converter_missing;
        // Both letters in one probe: the kaf decides, even though the keheh comes first.
        QTest::newRow("kaf after keheh") << QString(QChar(0x06A9)) + QChar(0x0643)
                                         << system_info::texts::keyboard_converter_installed;
        QTest::newRow("latin key") << QStringLiteral(";;") << QString();
        QTest::newRow("nothing received") << QString() << QString();
    }

    // The test box receives the client's keyboard probe and the verdict is
    // shown; outside the service mode the button does nothing.
    void keyboard_test()
    {
        QFETCH(QString, received);
        QFETCH(QString, message);
        QCOMPARE(system_info::keyboard_test_message(received), message);
        installation_settings::set_value(QStringLiteral("farsi_saz"), received);
        // A failed check returns from the test at once; the guard clears the setting on that path
        // too.
        auto reset = qScopeGuard([] {
            installation_settings::set_value(QStringLiteral("farsi_saz"), QString());
        });
        test::dialogue_recorder dialogues;
        dialogues.start();
        QStringList& shown = dialogues.shown;
        admin::system_info_form form(state_);
        // A marker: if the button did anything before the service mode is on, the x would be
        // replaced by the probe.
        form.keyboard_box()->setText(QStringLiteral("x"));
        form.test_keyboard();
        QCOMPARE(form.keyboard_box()->text(), QStringLiteral("x"));
        QVERIFY(shown.isEmpty());
        QVERIFY(system_info::set_service_code(QStringLiteral("1234567")));
        form.show_code_box();
        form.code_box()->setText(QStringLiteral("1234567"));
        form.try_service_code();
        QVERIFY(form.in_service_mode());
        form.test_keyboard();
        QCOMPARE(form.keyboard_box()->text(), received);
        // An empty verdict means no dialogue at all, not a dialogue with an empty text.
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        installation_settings::set_value(QStringLiteral("service_code"), QString());
    }

    // The verdict comes in the real message form, closed as the user closes
    // it: the screen stands in its service mode and the test box keeps what
    // it received.
    void keyboard_verdict_with_the_real_message()
    {
        const QString received(QChar(0x06A9));
        installation_settings::set_value(QStringLiteral("farsi_saz"), received);
        QVERIFY(system_info::set_service_code(QStringLiteral("1234567")));
        // Declared before the form's guard, so it runs after it: the form is gone before the
        // settings it reads are cleared.
        auto reset = qScopeGuard([] {
            installation_settings::set_value(QStringLiteral("farsi_saz"), QString());
            installation_settings::set_value(QStringLiteral("service_code"), QString());
        });
        auto* form = new admin::system_info_form(state_);
        form->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<admin::system_info_form> guard(form);
        // If the form has already deleted itself, the pointer is null and the delete does nothing;
        // otherwise the form is removed here, also after a failed check.
        auto close = qScopeGuard([&guard] { delete guard.data(); });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->show_code_box();
        form->code_box()->setText(QStringLiteral("1234567"));
        form->try_service_code();
        QVERIFY(form->in_service_mode());
        QStringList said;
        // Has to be set up before test_keyboard, because the message is shown and closed inside
        // that call; said holds its text once the call returns.
        test::close_message(said);
        form->test_keyboard();
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.front().trimmed(), system_info::texts::keyboard_converter_missing.trimmed());
        // Closing the message must not take the screen with it, so the form is checked to be still
        // alive before it is used again.
        QVERIFY(guard);
        QVERIFY(form->in_service_mode());
        QCOMPARE(form->keyboard_box()->text(), received);
        QVERIFY(form->isVisible());
    }

    // Refused without the administrator right; with it the statement runs
    // in a transaction and is written to the system log; a failing one
    // changes nothing and writes nothing.
    void statement_box()
    {
        const companies::log_actor actor{serial_, QStringLiteral("مدير"), 1};
        const QString statement = QStringLiteral("UPDATE main_setup SET first_day_year = 5");
        // run_statement answers with the text to show, and an empty text means success. The false
        // is the administrator right.
        QCOMPARE(system_info::run_statement(*conn_, actor, false, statement), system_info::texts::statement_refused);
        QCOMPARE(system_info::first_day_of_year(*conn_), 1);
        QCOMPARE(log_rows(*conn_), 0);

        QCOMPARE(system_info::run_statement(*conn_, actor, true, statement), QString());
        QCOMPARE(system_info::first_day_of_year(*conn_), 5);
        // The log table holds a single row here, so the scalar is that row: the statement is kept
        // word for word.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM carbar_control")).toString(), statement);

        // The table does not exist, so the engine's error comes back as text. The count stays at
        // the 1 left by the successful run.
        QVERIFY(!system_info::run_statement(*conn_, actor, true, QStringLiteral("UPDATE no_such_table SET a = 1")).isEmpty());
        QCOMPARE(log_rows(*conn_), 1);
    }

    // The help database comes as the engine's own copy in a chosen folder
    // and is put beside the year databases once.
    void help_database()
    {
        // The server keeps one help database for all: a leftover of an
        // earlier run is removed first (the only way is the server's own).
        auto drop_help = [this] {
            // Only a server keeps the help database between runs, so there is nothing to drop for
            // another engine.
            if (conn_->engine() != engine_kind::postgres)
                return;
            // PostgreSQL refuses to drop the database a session is connected to, so the drop goes
            // through a separate connection to the postgres database.
            connection_params admin = conn_->params();
            admin.database = QStringLiteral("postgres");
            connection::open(admin)->exec(QStringLiteral("DROP DATABASE IF EXISTS help_account"));
        };
        drop_help();
        QTemporaryDir folder;
        QCOMPARE(system_info::install_help_database(*conn_, folder.path()), system_info::texts::help_missing);
        QVERIFY(!system_info::help_database_installed(*conn_));

        // A second database plays the shipped one; its two rows are what the installed copy is
        // recognised by.
        auto source = test::fresh_database();
        source->exec(QStringLiteral("CREATE TABLE help_pages (page int)"));
        source->exec(QStringLiteral("INSERT INTO help_pages (page) VALUES (1), (2)"));
        // The installer finds the copy by this name, whose ending depends on the engine.
        write_engine_backup(*source, QDir(folder.path()).filePath(QStringLiteral("help_account_data")
                                                                  + shipped_database_suffix(conn_->engine())),
                            false);
        // The two trailing blanks stand for a carelessly typed folder; the path must still be
        // found.
        QCOMPARE(system_info::install_help_database(*conn_, folder.path() + QStringLiteral("  ")), QString());
        QVERIFY(system_info::help_database_installed(*conn_));
        {
            // The inner block closes this connection before the final drop, which PostgreSQL would
            // refuse while a session is still open on the database.
            auto help = connection::open(conn_->sql().sibling_database(conn_->params(), QStringLiteral("help_account")));
            QCOMPARE(help->scalar(QStringLiteral("SELECT count(*) FROM help_pages")).toInt(), 2);
        }
        // Installing again never replaces it.
        QVERIFY(!system_info::install_help_database(*conn_, folder.path()).isEmpty());
        drop_help();
    }

    void remote_support_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://example.org/support/setup.exe") << true;
        QTest::newRow("http") << QStringLiteral("http://example.org/setup.exe") << false;
        QTest::newRow("file") << QStringLiteral("file:///bin/sh") << false;
        QTest::newRow("no host") << QStringLiteral("https:///x") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void remote_support()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        installation_settings::set_value(QStringLiteral("remote_support_download_address"), address);
        QCOMPARE(!system_info::remote_support_address().isEmpty(), opened);
    }

    // Five characters are enough and four are not. Without the old password the new ones are
    // ignored, so even the differing pair 99999 and 11111 brings no refusal. "0abc9" shows that a
    // leading zero and letters survive. works_after is the password that must open the account in
    // the end.
    void password_change_data()
    {
        QTest::addColumn<QString>("old_password");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("works_after");
        QTest::newRow("changed") << "12345" << "0abc9" << "0abc9" << QString() << "0abc9";
        QTest::newRow("wrong old") << "54321" << "99999" << "99999" << personal_settings::texts::wrong_password << "12345";
        QTest::newRow("not the same") << "12345" << "99999" << "99998" << personal_settings::texts::not_same << "12345";
        QTest::newRow("four characters") << "12345" << "9999" << "9999" << personal_settings::texts::too_short << "12345";
        QTest::newRow("no old: kept") << "" << "99999" << "11111" << QString() << "12345";
        QTest::newRow("same as before") << "12345" << "12345" << "12345" << QString() << "12345";
    }

    // The old password is checked against its hash; the new one is stored
    // as a hash; a refusal changes nothing, the message flag included.
    void password_change()
    {
        add_user();
        QFETCH(QString, old_password);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, refusal);
        QFETCH(QString, works_after);
        personal_settings::change c;
        c.old_password = old_password;
        c.new_password = first;
        c.new_password_again = second;
        // The flag is 1 for a new user, so asking for 0 shows whether the save went through: 0
        // afterwards when accepted, still 1 when refused.
        c.message = false;
        const personal_settings::outcome out = personal_settings::save(*conn_, state_, c);
        QCOMPARE(out.refusal, refusal);
        user_repository users(*conn_);
        QVERIFY(users.password_matches(serial_, 1, works_after));
        const QString stored = conn_->scalar(QStringLiteral("SELECT pass_word FROM carbar WHERE serial = ?"), {serial_}).toString();
        // Checked for the refused rows as well: whatever the outcome, the column holds an Argon2id
        // hash and no plain password.
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QCOMPARE(users.load(serial_)->settings.message, short(refusal.isEmpty() ? 0 : 1));
    }

    void background_choice()
    {
        add_user();
        state_.background_setting = 0;
        personal_settings::change c;
        // The password fields are left untouched, so the save takes the same way as the row
        // without an old password and only the other choices are stored.
        c.background = 3;
        QVERIFY(personal_settings::save(*conn_, state_, c).refusal.isEmpty());
        personal_settings::settings s = personal_settings::load(*conn_, state_);
        QCOMPARE(s.background, 3);
        QCOMPARE(s.background_set, 1);
        QCOMPARE(state_.background_setting, short(1));
        // Choosing 0 takes the background away again: background_set returns to 0 along with the
        // number.
        c.background = 0;
        c.message = false;
        QVERIFY(personal_settings::save(*conn_, state_, c).refusal.isEmpty());
        s = personal_settings::load(*conn_, state_);
        QCOMPARE(s.background, 0);
        QCOMPARE(s.background_set, 0);
        QVERIFY(!s.message);
    }

    // The dialog shows the stored choices; a refusal keeps it open with its
    // message; a save closes it accepted with its notice.
    void personal_dialog()
    {
        add_user();
        personal_settings::change c;
        c.background = 2;
        c.message = true;
        QVERIFY(personal_settings::save(*conn_, state_, c).refusal.isEmpty());
        QStringList shown;
        // Answers each message with 1 in place of a real dialogue, which would wait for a user,
        // and keeps its text.
        set_dialogue_hook([&](message_kind, const QString& text) -> short {
            shown << text;
            return 1;
        });
        // The hook holds a reference to shown. Being declared later, this guard runs first, so the
        // hook is gone before the list is.
        const auto unhook = qScopeGuard([] { set_dialogue_hook({}); });
        admin::personal_settings_form form(state_);
        QVERIFY(form.message_box()->isChecked());
        QVERIFY(form.background_box(2)->isChecked());
        // The boxes exclude one another: ticking 3 clears 2. The new choice is not stored until a
        // confirm succeeds.
        form.background_box(3)->click();
        QVERIFY(!form.background_box(2)->isChecked());
        form.old_box()->setText(QStringLiteral("54321"));
        form.new_box()->setText(QStringLiteral("99999"));
        form.again_box()->setText(QStringLiteral("99999"));
        form.confirm();
        QCOMPARE(shown, QStringList{personal_settings::texts::wrong_password});
        // Rejected is also the result a QDialog starts with, so this says that the refused confirm
        // did not accept the dialog.
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(personal_settings::load(*conn_, state_).background, 2);

        shown.clear();
        // Only the old password is corrected. The new password and background 3 are still in the
        // form from the refused try, and this confirm stores both.
        form.old_box()->setText(QStringLiteral("12345"));
        form.confirm();
        QCOMPARE(shown, QStringList{personal_settings::texts::saved});
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(personal_settings::load(*conn_, state_).background, 3);
        QVERIFY(user_repository(*conn_).password_matches(serial_, 1, QStringLiteral("99999")));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in a .cpp and not in a
// header.
KAVON_DB_TEST_MAIN(tst_system_info)
#include "tst_system_info.moc"
