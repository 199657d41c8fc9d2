#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "admin/backup_form.h"
#include "database/backup/year_backup.h"
#include "database/connection.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_backup_form : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;
    QTemporaryDir folder_;

private slots:
    void init()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("main_setup"), QStringLiteral("carbar_control"),
                                     QStringLiteral("hasab_sanad_save")});
        conn_->exec(QStringLiteral("insert into main_setup (clock_backup) values ('9')"));
        dialogues_.start();
        rights_result rights;
        rights.held << QStringLiteral("MENU_AMKAN_BACKUP");
        current_rights().set(rights);
    }
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Without the screen's right nothing is backed up or purged.
    void right_checked_where_it_runs()
    {
        current_rights().clear();
        login_state s = test::admin_session(conn_, 1, 1);
        admin::backup_form form(s);
        form.folder_box()->setText(folder_.path());
        form.name_box()->setText(QStringLiteral("no_right"));
        form.back_up();
        form.purge();
        QVERIFY(shown_.isEmpty());
        QVERIFY(!QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("no_right.bak"))));
    }

    // The form opens with the stored hour, the default name of the year and
    // the session's backup folder.
    void opening()
    {
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_fiscal_year = QStringLiteral("1404");
        s.backup_folder = folder_.path();
        admin::backup_form form(s);
        QCOMPARE(form.hour_box()->currentText(), QStringLiteral("9"));
        QCOMPARE(form.folder_box()->text(), folder_.path());
        // The year, then the server's Persian date in eight digits.
        QVERIFY(QRegularExpression(QStringLiteral("^Default_Backup_Vexil1404_1[34][0-9]{6}_[0-9]+_[0-9]+$"))
                    .match(form.name_box()->text())
                    .hasMatch());
        QVERIFY(form.compress_box()->isChecked());
    }

    // Confirming backs up into the chosen parts and says so; a missing name
    // is refused before any question; declining the question does nothing.
    void back_up_from_the_form()
    {
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_fiscal_year = QStringLiteral("1404");
        admin::backup_form form(s);
        form.folder_box()->setText(folder_.path());
        form.name_box()->setText(QStringLiteral(" "));
        form.back_up();
        QCOMPARE(shown_, QStringList{backup_texts::name_missing});

        form.name_box()->setText(QStringLiteral("from_form"));
        form.parts_box()->setCurrentText(QStringLiteral("2"));
        answer_ = 0;
        shown_.clear();
        form.back_up();
        QCOMPARE(shown_.size(), 1);   // the first question only
        QVERIFY(!QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("from_form_01.bak"))));

        answer_ = 1;
        shown_.clear();
        form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(shown_.last(), backup_texts::done);
        QVERIFY(QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("from_form_01.bak"))));
        QVERIFY(QFile::exists(QDir(folder_.path()).filePath(QStringLiteral("from_form_02.bak"))));
    }

    // The purge's question names the current company and says that the
    // other companies keep their rows; answering no removes nothing, yes
    // empties the current company's logs only.
    void purge_asks_about_the_current_company()
    {
        test::create_tables(*conn_, {QStringLiteral("nagad_sanad_save"), QStringLiteral("stock_sanad_save"),
                                     QStringLiteral("anbar_sanad_save"), QStringLiteral("kharid_sanad_save"),
                                     QStringLiteral("forosh_sanad_save"), QStringLiteral("amval_sanad_save"),
                                     QStringLiteral("pas_sanad_save"), QStringLiteral("file_sanad_save")});
        conn_->exec(QStringLiteral("insert into hasab_sanad_save (sanad, no_sanad, company) values (1, 1, 1), (2, 1, 2)"));
        login_state s = test::admin_session(conn_, 1, 1);
        s.current_company_name = QStringLiteral("شرکت نمونه");
        admin::backup_form form(s);
        answer_ = 0;
        form.purge();
        QCOMPARE(shown_.size(), 1);
        QVERIFY2(shown_.first().contains(QStringLiteral("فقط در شرکت جاري ( شرکت نمونه )")), qPrintable(shown_.first()));
        QVERIFY(shown_.first().contains(QStringLiteral("اطلاعات ساير شرکتها")));
        QVERIFY(!shown_.first().contains(QStringLiteral("کليه شرکتهاي")));
        QCOMPARE(conn_->scalar(QStringLiteral("select count(*) from hasab_sanad_save")).toInt(), 2);
        answer_ = 1;
        form.purge();
        QCOMPARE(conn_->scalar(QStringLiteral("select company from hasab_sanad_save")).toInt(), 2);
        QCOMPARE(conn_->scalar(QStringLiteral("select count(*) from hasab_sanad_save")).toInt(), 1);
    }

    // Leaving the hour box stores the hour at once, for the running program
    // too; an empty hour is stored as 0.
    void hour_is_stored()
    {
        login_state s = test::admin_session(conn_, 1, 1);
        admin::backup_form form(s);
        form.hour_box()->setCurrentText(QString());
        form.store_hour();
        QCOMPARE(backup_hour(*conn_), QStringLiteral("0"));
        QCOMPARE(s.backup_hour, QStringLiteral("0"));
        form.hour_box()->setCurrentText(QStringLiteral("7"));
        form.store_hour();
        QCOMPARE(backup_hour(*conn_), QStringLiteral("7"));
        QCOMPARE(s.backup_hour, QStringLiteral("7"));
    }
};

KAVON_DB_TEST_MAIN(tst_backup_form)
#include "tst_backup_form.moc"
