// The print button in front of a workflow request or notice screen: its
// dispatch row reaches the screen's print values and shows the sheet of
// its kind in a preview; a window of that name that is no sender screen
// prints nothing; the real screen opened from its name is what the button
// finds in front.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include "access/user_rights.h"
#include "app/printing/print_command.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/secretariat_forms.h"
#include "kit/grid/screen_view.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_title.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"
#include "secretariat/workflow/sender_print.h"
#include "tests/secretariat/fake_sender.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/every_print_form.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/print_desk.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::printing;
using namespace kavon::secretariat;

using test::fake_sender;

// Covers the way from a screen's object name to its sheet twice: with a fake sender whose values
// are set by hand, and with the registered screens opened by name over stored records. Login,
// database and print desk are shared by all tests, while the user's rights are set and cleared
// inside the tests that open real screens.
class tst_sender_print_dispatch : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    test::print_desk desk_;

    // Hands out the shared login by reference, not a copy, so what initTestCase writes is still in
    // force in each later test.
    login_state& state() { return current_login(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        // The list is wide because real screens are opened, not only fake ones. A screen that
        // comes to read another table needs it added here.
        test::create_tables(*conn_, {QStringLiteral("tittle_report"), QStringLiteral("printer_driver"),
                                     QStringLiteral("Kavon_setup"), QStringLiteral("kavon_carbar_control"),
                                     QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
                                     QStringLiteral("Kavon_adari_sanad"), QStringLiteral("Kavon_inbox"),
                                     QStringLiteral("list_group"), QStringLiteral("list_desc"),
                                     QStringLiteral("kavon_sanad"), QStringLiteral("kavon_auto_car"),
                                     QStringLiteral("kavon_auto_payam"), QStringLiteral("kavon_auto_arja"),
                                     QStringLiteral("kavon_person"), QStringLiteral("tables_status"),
                                     QStringLiteral("pictures"), QStringLiteral("data_public"),
                                     QStringLiteral("Data_wav"), QStringLiteral("Data_sign"),
                                     QStringLiteral("file_person"), QStringLiteral("gharar_sanad"),
                                     QStringLiteral("kavon_arja"), QStringLiteral("kavon_copy"),
                                     QStringLiteral("issued_number"), QStringLiteral("kavon_arja_int"),
                                     QStringLiteral("kavon_copy_int"), QStringLiteral("hasab_sanad_radif"),
                                     QStringLiteral("nagad_sanad"), QStringLiteral("stock_book_radif"),
                                     QStringLiteral("sale_book_radif"), QStringLiteral("center"),
                                     QStringLiteral("projeh"), QStringLiteral("file_setup"),
                                     QStringLiteral("center_setup"), QStringLiteral("projeh_setup")});
        state().shared_connection = conn_;
        // Company 1 and the user name below must agree with the rows real_screen_in_front inserts,
        // which use company 1 and take the name from this login.
        state().current_company = 1;
        state().current_user_name = QStringLiteral("مريم");
        save_report_titles(*conn_, 1, {{QStringLiteral("gharar_book"), QStringLiteral("دفتر قراردادها"), {}, QStringLiteral("قراردادها")}});
        desk_.open();
        // Has to happen before a test calls open_form, which is given nothing but a screen's name.
        register_secretariat_forms();
    }

    void cleanupTestCase() { desk_.close(); }

    // Closes whatever the last data row left in the area. The tests ask for the active screen, and
    // a leftover preview could be taken for the new one.
    void init() { desk_.area()->closeAllSubWindows(); }

    void press_data()
    {
        QTest::addColumn<QString>("screen");
        // The kind travels as an int and is cast back in press, which spares registering the enum
        // with Qt's meta types.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("printable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("request") << "kavon_auto_car" << int(sender_kind::request) << true << "kavon_auto_car_REP";
        QTest::newRow("notice") << "kavon_auto_payam" << int(sender_kind::notice) << true << "kavon_auto_payam_REP";
        QTest::newRow("archive") << "kavon_auto_baygan" << int(sender_kind::archive) << true << "kavon_auto_baygan_REP";
        // The object name is all upper case, yet the sheet is expected in its usual spelling: the
        // lookup ignores case and the shown name does not come from the widget.
        QTest::newRow("name in another case") << "KAVON_AUTO_CAR" << int(sender_kind::request) << true
                                              << "kavon_auto_car_REP";
        // Bears the same name as the first row, so the name alone would match. What differs is the
        // widget's type, and that must stop the print.
        QTest::newRow("no sender screen") << "kavon_auto_car" << int(sender_kind::request) << false << "";
    }

    // Shows a screen, presses the button in front of it and compares the names of the shown
    // sheets. The row without a sender expects an empty list and skips the checks on the preview.
    void press()
    {
        QFETCH(QString, screen);
        QFETCH(int, kind);
        QFETCH(bool, printable);
        QFETCH(QString, shown);
        QWidget* widget = nullptr;
        if (printable) {
            // The values are filled in directly and no record is stored, so the subject found on
            // the sheet can have come only from the sender.
            auto* sender = new fake_sender;
            sender->values.kind = sender_kind(kind);
            sender->values.number = 5;
            sender->values.serial = QStringLiteral("5");
            sender->values.subject = QStringLiteral("خريد كاغذ");
            widget = sender;
        } else {
            // A bare widget has no print values to offer, though its name is one the dispatch
            // knows.
            widget = new QWidget;
        }
        // The name must be set before the print, because it is what the dispatch goes by.
        widget->setObjectName(screen);
        set_child_form(widget);
        show_form(widget);
        const press_result r = print_active_form(widget, state(), {});
        QCOMPARE(r.shown, shown.isEmpty() ? QStringList() : QStringList{shown});
        // Checked for the bare widget too: printing nothing must not be reported as a sheet that
        // could not be built.
        QVERIFY(r.not_built.isEmpty());
        if (!shown.isEmpty()) {
            // After a successful press the preview, and no longer the sender, is the active screen
            // of the area.
            auto* preview = qobject_cast<report_preview*>(kit::active_screen(desk_.area()));
            QVERIFY(preview);
            QCOMPARE(preview->objectName(), shown);
            QCOMPARE(preview->document()->page_count(), 1);
            // Follows one value the whole way: values.subject goes in above and comes out as the
            // text of mmozoh.
            const report_control* subject = preview->form().layout().control(QStringLiteral("mmozoh"));
            QVERIFY(subject);
            QCOMPARE(subject->text, QStringLiteral("خريد كاغذ"));
        }
        // Only the screen is deleted here. An open preview stays until the next init.
        delete widget;
    }

    // Every document screen of the automation, the rows of the dispatch
    // table without a condition, opened with no record to show: the print
    // button shows its sheet without any test, one page of the boxes as
    // they stand and no lines.
    void nothing_shown_prints_data()
    {
        QTest::addColumn<QString>("screen");
        // Each screen's name is also the name of its data row, so a failure says which screen it
        // was.
        for (const char* screen : {"kavon_auto_nameh_in", "kavon_auto_nameh_out", "kavon_auto_nameh_internal",
                                   "kavon_auto_car", "kavon_auto_payam", "kavon_auto_baygan"})
            QTest::newRow(screen) << QString::fromLatin1(screen);
    }

    void nothing_shown_prints()
    {
        QFETCH(QString, screen);
        // Empties the document tables and their line tables before each screen, so the result does
        // not depend on what another test stored or on the order of the tests.
        for (const char* table : {"kavon_sanad", "kavon_auto_car", "kavon_auto_payam", "kavon_auto_arja", "kavon_arja",
                                  "kavon_copy", "kavon_arja_int", "kavon_copy_int"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        rights_result rights;
        // The update right is given in both forms, as a flag and as a named entry in the held set,
        // with the name in upper case. It is set before open_form, so that the screen opens with
        // it in place.
        rights.flags.right_kavon_auto_updateable = true;
        rights.held.insert(secretariat::letters::letter_rights::update.toUpper());
        current_rights().set(rights);
        // Opened without a key, unlike in real_screen_in_front, and the tables are empty, so there
        // is no record to show.
        QVERIFY(open_form(screen));
        QWidget* front = kit::active_screen(desk_.area());
        QVERIFY(front);
        // Makes sure the opened screen is really the one in front; otherwise the press below would
        // test some other window.
        QCOMPARE(front->objectName(), screen);
        const press_result r = print_active_form(front, state(), {});
        // Cleared before the comparisons that follow, because a failed QCOMPARE leaves the
        // function at once and the rights would stay on for the next test.
        current_rights().clear();
        // The sheet is named after the screen: "kavon_auto_car" gives "kavon_auto_car_REP".
        const QString sheet = screen + QStringLiteral("_REP");
        QCOMPARE(r.shown, QStringList{sheet});
        QVERIFY(r.not_built.isEmpty());
        auto* preview = qobject_cast<report_preview*>(kit::active_screen(desk_.area()));
        QVERIFY(preview);
        QCOMPARE(preview->objectName(), sheet);
        // With no lines, the sheet must still come out as one page and not as an empty document.
        QCOMPARE(preview->document()->page_count(), 1);
    }

    // The request or archive screen opened by its name stands in front; the
    // button prints its stored document with its line.
    void real_screen_in_front_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("request") << "kavon_auto_car" << "kavon_auto_car_REP";
        QTest::newRow("archive") << "kavon_auto_baygan" << "kavon_auto_baygan_REP";
    }

    // Stores a document and one line for it, opens the screen by its key and reads the printed
    // boxes back. The two data rows share the database and nothing is deleted between them, so the
    // second runs with the first one's records still there.
    void real_screen_in_front()
    {
        QFETCH(QString, screen);
        QFETCH(QString, sheet);
        // An archive document lives in kavon_sanad and is known by its daftar_num; a request lives
        // in kavon_auto_car and is known by its serial. Both are given the number 3, so the same
        // key opens either.
        const bool archive = screen == QLatin1String("kavon_auto_baygan");
        if (archive)
            conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, "
                                       "baygan_place, final, batel) VALUES (1, 4, 3, '1403/01/10', 'خريد كاغذ', 'قفسه 2', 0, 0)"));
        else
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, date, mozoh, attach, faras, final, batel) "
                                       "VALUES (3, 1, '1403/01/10', 'خريد كاغذ', 'متن', ?, 0, 0)"),
                        {state().current_user_name});
        // Both runs store a line with daftar_num 3 and radif 1, and only the no column tells them
        // apart: 4 for the archive, equal to its no_sanad, and 5 for the request. When the archive
        // runs, the request's line is already in the table.
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, company, no, inbox, mahal, faras, status) "
                                   "VALUES (3, 1, 1, ?, 40, 'علي', ?, 'ارجاع شده')"),
                    {archive ? 4 : 5, state().current_user_name});
        rights_result rights;
        rights.flags.right_kavon_auto_updateable = true;
        rights.held.insert(secretariat::letters::letter_rights::update.toUpper());
        current_rights().set(rights);
        // The key 3 is the number inserted above. With another key the screen would not show the
        // stored document, and the texts checked below would be missing.
        QVERIFY(open_form(screen, {{QStringLiteral("key"), 3}}));
        QWidget* front = kit::active_screen(desk_.area());
        QVERIFY(front);
        QCOMPARE(front->objectName(), screen);
        const press_result r = print_active_form(front, state(), {});
        current_rights().clear();
        QCOMPARE(r.shown, QStringList{sheet});
        auto* preview = qobject_cast<report_preview*>(kit::active_screen(desk_.area()));
        QVERIFY(preview);
        // For the archive this is the daftar_num 3 and not the no_sanad 4. The different numbers
        // in the insert are what make a mix-up visible.
        QCOMPARE(preview->form().layout().control(QStringLiteral("mserial"))->text, QStringLiteral("3"));
        QCOMPARE(preview->form().layout().control(QStringLiteral("mmozoh"))->text, QStringLiteral("خريد كاغذ"));
        // Only the archive's record has a shelf, so only its sheet is asked for one.
        if (archive)
            QCOMPARE(preview->form().layout().control(QStringLiteral("mbaygan_place"))->text, QStringLiteral("قفسه 2"));
        QCOMPARE(preview->document()->page_count(), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_sender_print_dispatch)
#include "tst_sender_print_dispatch.moc"
