// The contract settings page on the engine under test: opened by its name,
// the date-order check shown and saved in place under the settings right,
// the carry-over's and the wipe's refusals said before anything runs.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "access/user_rights.h"
#include "contracts/contract_carry.h"
#include "contracts/contract_setup_form.h"
#include "contracts/contracts_forms.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"
#include "services/login_state.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;

// Runs the settings dialog and the two functions run_carry_over and run_wipe on a test database,
// and checks what is stored and which messages are shown. Before each test three tables are
// emptied, a login in fiscal year 1402 is installed, the setup right is granted and the forms are
// registered, because open() asks the registry for the dialog by name. Messages are compared as a
// whole list, so the recorder is cleared before a run whose messages are checked.
class tst_contract_setup_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    // Replaces the whole set of current rights, so grant(false) leaves an empty set and takes back
    // what init() granted. The key is inserted in upper case.
    void grant(bool setup)
    {
        rights_result r;
        if (setup)
            r.held.insert(contract_setup_rights::setup.toUpper());
        current_rights().set(r);
    }
    std::unique_ptr<kit::settings_dialog> open()
    {
        return std::unique_ptr<kit::settings_dialog>(
            qobject_cast<kit::settings_dialog*>(form_registry::instance().create(QStringLiteral("gharar_setup"))));
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::contract_own_tables);
    }

    void init()
    {
        // The save test leaves a log row in gharar_carbar_control, and the refusal test expects
        // that table to count 0, so neither may see the other's rows.
        for (const char* t : {"gharar_setup", "gharar_carbar_control", "gharar_sanad"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        state_ = test::admin_session(conn_, 7, 1);
        // The year must be set before state_ is assigned to current_login() below. The refusals
        // name the year after it, 1402 + 1 = 1403.
        state_.current_fiscal_year = QStringLiteral("1402");
        grant(true);
        dialogues_.start();
        current_login() = state_;
        register_contract_forms();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // The row is made when missing; the check box shows it and its save
    // writes only the check, with the log row.
    void saves_the_check_in_place()
    {
        conn_->exec(QStringLiteral("INSERT INTO gharar_setup (company, control_date, date_report) VALUES (1, 1, 0)"));
        auto dialog = open();
        QVERIFY(dialog);
        kit::settings_page* page = dialog->page();
        QCOMPARE(dialog->objectName(), QStringLiteral("gharar_setup"));
        auto* check = page->box_as<QCheckBox>(QStringLiteral("CONTROL_DATE"));
        QVERIFY(check && check->isChecked());
        QCOMPARE(page->box_as<QComboBox>(QStringLiteral("msituation"))->count() >= 3, true);
        check->setChecked(false);
        QVERIFY(page->save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT control_date FROM gharar_setup")).toInt(), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT date_report FROM gharar_setup")).toInt(), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM gharar_carbar_control")).toString(),
                 contract_carry_texts::settings_log_text);
    }

    // The carry-over: no situation chosen, no next year; the wipe's two
    // questions before its missing year; without the right nothing runs.
    void carry_and_wipe_refusals()
    {
        auto dialog = open();
        kit::settings_page* page = dialog->page();
        auto* situation = page->box_as<QComboBox>(QStringLiteral("msituation"));
        QCOMPARE(situation->currentText(), QStringLiteral("در حال اجرا"));
        // findText gives -1 when there is no such entry, and setCurrentIndex(-1) clears the
        // choice, so the box ends without a situation either way.
        situation->setCurrentIndex(situation->findText(QString()));
        dialogues_.clear();
        QVERIFY(!run_carry_over(*page));
        QCOMPARE(dialogues_.shown, QStringList{contract_carry_texts::no_situation});

        situation->setCurrentIndex(situation->findText(QStringLiteral("در حال اجرا")));
        dialogues_.clear();
        QVERIFY(!run_carry_over(*page));
        // The question comes first and the missing year second, so the order of the list shows
        // that the year is looked for after the question has been answered.
        QCOMPARE(dialogues_.shown, (QStringList{contract_carry_texts::long_question, contract_carry_texts::no_year("1403")}));

        dialogues_.clear();
        QVERIFY(!run_wipe(*page));
        QCOMPARE(dialogues_.shown, (QStringList{contract_carry_texts::wipe_question, contract_carry_texts::wipe_again,
                                                contract_carry_texts::no_year("1403")}));

        grant(false);
        dialogues_.clear();
        QVERIFY(!run_carry_over(*page));
        QVERIFY(!run_wipe(*page));
        QCOMPARE(dialogues_.shown.size(), 2);
        // No refused run in this test may have written a log row; init() emptied the table, so a
        // count of 0 proves it.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_carbar_control")).toInt(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_contract_setup_form)
#include "tst_contract_setup_form.moc"
