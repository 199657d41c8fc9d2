// The company's settings row as the two settings screens (the automation's
// and the secretariat's) share it, on the engine under test.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QThread>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/store/settings_row.h"
#include "database/system_log.h"
#include "secretariat/settings/automation_settings.h"
#include "secretariat/settings/automation_setup_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/second_station.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

// QTest stores column values by metatype, so `addColumn` and `QFETCH` need the enum declared. The
// macro specialises a global template and therefore stands outside the namespaces.
Q_DECLARE_METATYPE(kavon::secretariat::settings_edition)

namespace {
// The settings table and the log table. Tests count rows in both, so a save that should write
// nothing is checked against each of them.
const QStringList tables = {QStringLiteral("Kavon_setup"), QStringLiteral("kavon_carbar_control")};
// For the test that calls the store directly, without a form. The form tests save under the login
// in `state_` instead.
const companies::log_actor actor{5, QStringLiteral("مدير"), 1};
// Put into the global login by `init`, so a refusal can be compared with a text the tests choose
// themselves.
const QString invalid = QStringLiteral("نامعتبر");

// An edition other than automation gets the secretariat's right.
const char* right_of(settings_edition e)
{
    return e == settings_edition::automation ? "MENU_KAVON_AUTO_SETUP" : "MENU_KAVON_SETUP";
}
} // namespace

// Each test row starts from wiped tables, a new session and no recorded dialogues. The connection
// and the tables are made once and shared by all rows, so a test must not rely on rows left by an
// earlier one.
class tst_secretariat_settings : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    // The column name is pasted into the SQL because a name can't be bound as a parameter; pass
    // names written in the tests. The company is bound.
    int column(const char* name, int company = 1)
    {
        return count(QStringLiteral("SELECT %1 FROM Kavon_setup WHERE company = ?").arg(QLatin1String(name)), {company});
    }
    // Replaces the whole set of rights with this single one, so a form opened afterwards can't owe
    // its permission to some other right.
    void grant(settings_edition e)
    {
        rights_result r;
        r.held.insert(QLatin1String(right_of(e)));
        current_rights().set(r);
    }

    // Call this first in a data function: rows are streamed in column order, and each row here
    // begins with its edition.
    static void editions()
    {
        QTest::addColumn<settings_edition>("edition");
    }

private slots:
    void initTestCase()
    {
        // `release()` gives up the raw pointer and the shared pointer takes over its ownership,
        // which lets the session share the connection.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        current_login().invalid_value_message = invalid;
        dialogues_.start();
    }

    // Runs after a failed row too, so the global rights don't leak into the next one.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Two stations open the settings of a company without a row at once:
    // the second waits for the first and finds the row made.
    void a_missing_row_is_made_once_data()
    {
        editions();
        QTest::newRow("automation") << settings_edition::automation;
        QTest::newRow("secretariat") << settings_edition::secretariat;
    }
    void a_missing_row_is_made_once()
    {
        QFETCH(settings_edition, edition);
        // Taken on this thread beforehand; the second station works on a connection of its own.
        const connection_params params = conn_->params();
        // Opened before the first load, so that the row made by that load is still uncommitted
        // when the other station asks for it.
        transaction tx(*conn_);
        automation_settings_store(*conn_, 1, edition).load();
        QString failure;
        automation_settings seen;
        // The defaults have 1 here, so -1 makes `seen` differ from them. The comparison below then
        // passes only if the second station really loaded its settings.
        seen.first_in = -1;
        QThread* other = test::start_second_station(params, failure, [&](connection& conn2) {
            seen = automation_settings_store(conn2, 1, edition).load();
        });
        // Must come before the wait: the other station is held up by this transaction, and waiting
        // first would run into the timeout.
        tx.commit();
        // `seen` and `failure` are written by the other thread through references, so they are
        // read only once it has ended.
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(seen, automation_settings{});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
    }

    // Each screen writes its own columns and keeps the other's: the
    // automation keeps the secretariat's modes 4 and 5, the secretariat the
    // typed number switches; neither touches `delete_arja`, both clear the
    // edit flags and `check_base_copy`.
    void each_save_keeps_the_other_screens_columns_data()
    {
        editions();
        // What `check_no_daftar` holds after 0 is saved over a stored 5: still 5 from the
        // automation, 0 from the secretariat.
        QTest::addColumn<int>("mode_written");
        // 1 where the three `in_nameh_` switches survive the save, 0 where the screen clears them.
        QTest::addColumn<int>("switches_written");
        QTest::newRow("automation, none ticked over mode 5") << settings_edition::automation << 5 << 0;
        QTest::newRow("secretariat, mode 0 kept") << settings_edition::secretariat << 0 << 1;
    }
    void each_save_keeps_the_other_screens_columns()
    {
        QFETCH(settings_edition, edition);
        QFETCH(int, mode_written);
        QFETCH(int, switches_written);
        // Two rows alike but for the company. The second is the control that a save for company 1
        // must leave alone.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_no_daftar, delete_arja, in_nameh_in, in_nameh_out, "
                                   "in_nameh_int, edit_nameh_in, check_base_copy) VALUES (1, 5, 0, 1, 1, 1, 1, 1), "
                                   "(2, 5, 0, 1, 1, 1, 1, 1)"));
        automation_settings_store store(*conn_, 1, edition);
        automation_settings s = store.load();
        QCOMPARE(s.check_no_daftar, 5);
        // From here the values of both screens are changed, so a save that wrote a column it
        // should keep would show up below.
        s.check_no_daftar = 0;
        s.in_nameh_in = s.in_nameh_out = s.in_nameh_int = false;
        s.delete_arja = true;
        s.first_out = 70;
        s.check_date_report = 0;
        // Outer blanks are trimmed on saving, while the quotes inside must come through unharmed.
        s.tablo = QStringLiteral("  جلسه 'فردا'  ");
        // An empty string means the save succeeded.
        QVERIFY(store.save(s, actor).isEmpty());
        QCOMPARE(column("check_no_daftar"), mode_written);
        QCOMPARE(column("in_nameh_in") + column("in_nameh_out") + column("in_nameh_int"), 3 * switches_written);
        QCOMPARE(column("delete_arja"), 0);
        QCOMPARE(column("first_out"), 70);
        // 0 goes in and 2 is stored, from either screen.
        QCOMPARE(column("check_date_report"), 2);
        QCOMPARE(column("edit_nameh_in") + column("check_base_copy"), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT tablo FROM Kavon_setup WHERE company = 1")).toString(),
                 QStringLiteral("جلسه 'فردا'"));
        // Another company's row stays as it was.
        QCOMPARE(column("edit_nameh_in", 2) + column("check_base_copy", 2) + column("in_nameh_in", 2), 3);
        // Still two rows: the save updated the existing one and added none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE company = 1 AND amal = ? AND attach = ?"),
                       {companies::log_words::update, settings_texts::log_attach}),
                 1);
    }

    // A first number below 1 (an empty box, 0, or one that is not digits
    // only) is refused on either screen, naming its box; nothing is written.
    void a_first_number_below_one_is_refused_data()
    {
        editions();
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        for (const auto e : {settings_edition::automation, settings_edition::secretariat}) {
            const char* name = e == settings_edition::automation ? "automation" : "secretariat";
            QTest::addRow("%s, empty incoming", name) << e << QStringLiteral("first_in") << QString();
            QTest::addRow("%s, 0 outgoing", name) << e << QStringLiteral("first_out") << QStringLiteral("0");
            QTest::addRow("%s, 12,5 internal", name) << e << QStringLiteral("first_int") << QStringLiteral("12,5");
        }
    }
    void a_first_number_below_one_is_refused()
    {
        QFETCH(settings_edition, edition);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        // With the right held, the refusal below can only come from the number.
        grant(edition);
        setup_form form(state_, edition);
        form.show();
        // A valid change beside the bad number; if the save wrote part of the form, it would
        // appear in `tablo`.
        form.box(QStringLiteral("mTABLO"))->setText(QStringLiteral("ديگر"));
        form.box(box)->setText(typed);
        QVERIFY(!form.save());
        QCOMPARE(dialogues_.shown, QStringList{invalid});
        // `focusWidget()` names the form's own focus child, so this doesn't depend on the window
        // being active.
        QCOMPARE(form.focusWidget(), form.box(box));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT tablo FROM Kavon_setup WHERE company = 1")).toString(), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
        // A number of its own goes through.
        form.box(box)->setText(QStringLiteral("12"));
        QVERIFY(form.save());
        // The boxes bear the names of their columns, so one string serves for both.
        QCOMPARE(column(box.toLatin1().constData()), 12);
    }

    // The secretariat's screen: a company without a row shows the defaults
    // (and has the row from then on), every mode 0 to 5 round-trips through
    // its boxes, and none ticked saves 0.
    void secretariat_screen_modes_data()
    {
        // -1 stands for no row at all; `ticked` is the number of the box expected to be on, 0 for
        // none.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("ticked");
        QTest::newRow("no row") << -1 << 1;
        QTest::newRow("mode 4") << 4 << 4;
        QTest::newRow("mode 5") << 5 << 5;
        QTest::newRow("mode 0") << 0 << 0;
        // A stored mode outside 0 to 5 ticks no box, and the next save turns it into 0.
        QTest::newRow("mode 9") << 9 << 0;
    }
    void secretariat_screen_modes()
    {
        QFETCH(int, stored);
        QFETCH(int, ticked);
        if (stored >= 0)
            conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_no_daftar, check_date_report) VALUES (1, ?, 0)"),
                        {stored});
        grant(settings_edition::secretariat);
        setup_form form(state_, settings_edition::secretariat);
        QCOMPARE(form.objectName(), QStringLiteral("kavon_setup"));
        // Building the form is enough to make the missing row, before any save; an existing row
        // isn't doubled.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = 1")), 1);
        for (int m = 1; m <= 5; ++m)
            QCOMPARE(form.check(QStringLiteral("check_no_daftar%1").arg(m))->isChecked(), m == ticked);
        // `check` returns null for a box this edition doesn't have.
        QVERIFY(!form.check(QStringLiteral("in_nameh_in")));
        QVERIFY(!form.check(QStringLiteral("delete_arja")));
        // The defaults choose the first report box, while a stored 0 shows as the second and is
        // saved as 2.
        QCOMPARE(form.check(QStringLiteral("date_report1"))->isChecked(), stored < 0);
        QCOMPARE(form.check(QStringLiteral("date_report2"))->isChecked(), stored >= 0);
        if (stored < 0) {
            QVERIFY(form.check(QStringLiteral("check_clear_screen"))->isChecked());
            QVERIFY(form.check(QStringLiteral("check_radif_nameh"))->isChecked());
            QVERIFY(!form.check(QStringLiteral("CONTROL_DATE"))->isChecked());
            QCOMPARE(form.box(QStringLiteral("first_in"))->text(), QStringLiteral("1"));
        }
        QVERIFY(form.save());
        QCOMPARE(column("check_no_daftar"), ticked);
        QCOMPARE(column("check_date_report"), stored < 0 ? 1 : 2);
        // Ticking one clears the others; unticking it leaves none.
        form.check(QStringLiteral("check_no_daftar5"))->click();
        form.check(QStringLiteral("check_no_daftar4"))->click();
        QVERIFY(!form.check(QStringLiteral("check_no_daftar5"))->isChecked());
        QVERIFY(form.save());
        QCOMPARE(column("check_no_daftar"), 4);
        form.check(QStringLiteral("check_no_daftar4"))->click();
        QVERIFY(form.save());
        QCOMPARE(column("check_no_daftar"), 0);
    }

    // Without the screen's menu right the save is shut and, run anyway,
    // writes nothing; the other screen's right does not open it.
    void no_right_no_save_data()
    {
        editions();
        QTest::newRow("automation") << settings_edition::automation;
        QTest::newRow("secretariat") << settings_edition::secretariat;
    }
    void no_right_no_save()
    {
        QFETCH(settings_edition, edition);
        // Grants the other edition's right, so the refusal also shows that the two rights aren't
        // interchangeable.
        grant(edition == settings_edition::automation ? settings_edition::secretariat : settings_edition::automation);
        setup_form form(state_, edition);
        QVERIFY(!form.may_save());
        form.box(QStringLiteral("mTABLO"))->setText(QStringLiteral("ديگر"));
        // Called directly, past the shut button: the save checks the right for itself.
        QVERIFY(!form.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT tablo FROM Kavon_setup WHERE company = 1")).toString(), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_secretariat_settings)
#include "tst_secretariat_settings.moc"
