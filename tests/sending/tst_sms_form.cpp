// The SMS screen as a person uses it: the company's settings read and
// written back at closing (the panel password sealed), the method ticks,
// the sample text into the rows, the two modem connections against a
// scripted modem on a pseudo terminal, and a send from the list with its
// log rows, on both engines.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "kit/opener.h"
#include "sending/sending_forms.h"
#include "sending/sms_form.h"
#include "services/login_state.h"
#include "kit/grid/data_grid.h"
#include "services/data/persian_date_edit.h"
#include "tests/sending/fake_modem.h"
#include "tests/sending/fake_panel.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::sending;

namespace {

// One recipient in the shape sms_form takes under recipients_arg. An empty subject stands for a
// row that has no text yet.
QVariantMap handed(const QString& mobile, const QString& name, const QString& subject = {})
{
    return {{QStringLiteral("serial"), QStringLiteral("00001")},
            {QStringLiteral("name"), name},
            {QStringLiteral("mobile"), mobile},
            {QStringLiteral("subject"), subject}};
}

// The three numbers differ in their last digit alone; the web panel test relies on that when it
// compares the start of a request.
const QVariantList three{handed(QStringLiteral("09120000001"), QStringLiteral("الف"), QStringLiteral("متن يک")),
                         handed(QStringLiteral("09120000002"), QStringLiteral("ب"), QStringLiteral("متن دو")),
                         handed(QStringLiteral("09120000003"), QStringLiteral("پ"), QStringLiteral("متن سه"))};

// Finds a widget by object name and type. A missing one ends the run with its name, so callers can
// use the result without a null check.
template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

} // namespace

// Drives sms_form through its widgets and compares what the screen shows, what the database holds
// and what the scripted modem or panel received. One connection serves the whole class, while init
// empties the tables and sets login, rights and the dialogue recorder afresh for each data row.
// Questions are answered by the recorder, so a test sets the answer before the click that asks,
// and reads the shown texts in order afterwards.
class tst_sms_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir root_;

    // Reads the stored value past the form, so a test sees what was really written. The column
    // name is pasted into the statement, so it has to be a plain column name and not a value.
    QVariant setup(const QString& column)
    {
        return conn_->scalar(QStringLiteral("SELECT %1 FROM sms_setup WHERE company = 1").arg(column));
    }
    // Counts the rows of every company; that works because init has wiped the table before each
    // test.
    int logged() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM SMS_carbar_control")).toInt(); }

private slots:
    void initTestCase()
    {
        // The data root is set before the database and any form are made, so whatever they look up
        // under it is found in the temporary folder.
        data_root::set(root_.path());
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("sms_setup"), QStringLiteral("SMS_carbar_control"),
                                 QStringLiteral("carbar"), QStringLiteral("carbar_report")});
        // These waits are set for the class as a whole and not on one form, so they have to be in
        // place before a form opens its modem. Short ones keep a connection that fails from
        // holding up the run.
        sms_form::set_modem_timeouts(500, 500, 1000);
        // Without this the registry would not know the name "sms_form" that the first test asks
        // for.
        register_sending_forms();
    }
    void cleanupTestCase() { conn_.reset(); }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        state_.today_persian = QStringLiteral("1403/05/01");
        state_.file_transfer_folder = root_.path();
        // A form made through the registry is handed no login, so login and rights are also put
        // where the whole program reads them. state_ itself goes to the forms that the tests
        // construct directly.
        current_login() = state_;
        rights_result r;
        r.flags.right_sms = true;
        current_rights().set(r);
        dialogues_.start();
    }
    void cleanup() { dialogues_.stop(); }

    void opens_from_its_menu_name_with_the_list()
    {
        std::unique_ptr<QWidget> w(form_registry::instance().create(QStringLiteral("sms_form"), {{recipients_arg, three}}));
        // The registry returns a plain QWidget; the cast shows that the menu name really leads to
        // sms_form.
        auto* form = qobject_cast<sms_form*>(w.get());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("فرم ارسال اس ام اس"));
        QCOMPARE(form->grid()->recipient_count(), 3);
        // Only the methods that send are offered.
        auto* methods = child<QComboBox>(form, "mselect_sms");
        QCOMPARE(methods->count(), 5);
        QCOMPARE(methods->itemText(4), QStringLiteral("اينترنت - Persian"));
    }

    // The stored page: 0 and 1 tick the first box; the settings of a new
    // company are made with the defaults and "COM3, 9600" shown.
    void stored_page_ticks_its_box_data()
    {
        QTest::addColumn<int>("no_sms");
        QTest::addColumn<int>("ticked");
        QTest::newRow("0 counts as 1") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("other ticks nothing") << 9 << 0;
    }
    void stored_page_ticks_its_box()
    {
        QFETCH(int, no_sms);
        QFETCH(int, ticked);
        // The row is made before the form opens, with an empty parameter, so the "COM3, 9600"
        // checked below can't come from the table.
        conn_->exec(QStringLiteral("INSERT INTO sms_setup (company, no_sms, parameter) VALUES (1, ?, '')"), {no_sms});
        sms_form form(state_, {});
        // All four boxes are looked at, which proves that the right one is ticked and that no
        // second one is. With 9 stored, ticked is 0 and each box must be clear.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(child<QCheckBox>(&form, qPrintable(QStringLiteral("select%1").arg(i)))->isChecked(), i == ticked);
        // With no box ticked there is no page to expect, so the page is left unchecked for 9.
        if (ticked)
            QCOMPARE(form.method_page(), ticked);
        QCOMPARE(child<QLineEdit>(&form, "mParameter")->text(), QStringLiteral("COM3, 9600"));
    }

    void ticks_are_options_and_closing_stores_the_settings()
    {
        {
            // The block ends the first form's life before the stored values are read and the
            // second form opens, so nothing can be carried over in a live widget.
            sms_form form(state_, {});
            QCOMPARE(setup("no_sms").toInt(), 1);   // made with the table's defaults
            QVERIFY(child<QCheckBox>(&form, "select1")->isChecked());
            auto* third = child<QCheckBox>(&form, "select3");
            // The boxes are check boxes but act as one choice: ticking the third must clear the
            // first and move the page to 3.
            third->click();
            QVERIFY(third->isChecked());
            QVERIFY(!child<QCheckBox>(&form, "select1")->isChecked());
            QCOMPARE(form.method_page(), 3);
            third->click();   // the only ticked box stays ticked
            QVERIFY(third->isChecked());
            child<QComboBox>(&form, "mselect_sms")->setCurrentText(QStringLiteral("اينترنت - Persian"));
            // The blanks around the user name and the subject are there to be trimmed: "
            // panel-user " is stored as "panel-user".
            child<QLineEdit>(&form, "mcarbar1")->setText(QStringLiteral(" panel-user "));
            child<QLineEdit>(&form, "mpassword1")->setText(QStringLiteral("Sec&ret+9"));
            QCOMPARE(child<QLineEdit>(&form, "mpassword1")->echoMode(), QLineEdit::Password);
            child<QLineEdit>(&form, "msubject")->setText(QStringLiteral(" سلام "));
            child<QComboBox>(&form, "mport")->setEditText(QStringLiteral("COM4"));
            form.close();
        }
        QCOMPARE(setup("no_sms").toInt(), 3);
        QCOMPARE(setup("select_sms").toString(), QStringLiteral("اينترنت - Persian"));
        QCOMPARE(setup("carbar1").toString(), QStringLiteral("panel-user"));
        QCOMPARE(setup("subject").toString(), QStringLiteral("سلام"));
        QCOMPARE(setup("port").toString(), QStringLiteral("COM4"));
        const QString sealed = setup("password1").toString();
        QVERIFY(sealed.startsWith(QStringLiteral("kvs1:")));
        // Looks for the readable start of the password, so a value that merely had the prefix put
        // before the plain text would fail.
        QVERIFY(!sealed.contains(QStringLiteral("Sec&ret")));

        // A fresh form has to open the sealed value again; the checks above would also pass for a
        // password that could not be recovered.
        sms_form again(state_, {});
        QCOMPARE(child<QLineEdit>(&again, "mpassword1")->text(), QStringLiteral("Sec&ret+9"));
        QCOMPARE(again.method_page(), 3);
        QCOMPARE(child<QComboBox>(&again, "mport")->currentText(), QStringLiteral("COM4"));
    }

    void sample_text_into_the_rows_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<short>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("copy") << false << short(1) << QStringList{"نمونه", "نمونه"};
        // The sample "  نمونه " is trimmed first, then joined with one blank: "" gives " نمونه"
        // and "قبلي" gives "قبلي نمونه". Copying, in the row above, replaces "قبلي" altogether.
        QTest::newRow("append, empty text gets a leading blank") << true << short(1) << QStringList{" نمونه", "قبلي نمونه"};
        QTest::newRow("not confirmed") << true << short(0) << QStringList{"", "قبلي"};
    }
    void sample_text_into_the_rows()
    {
        QFETCH(bool, append);
        QFETCH(short, answer);
        QFETCH(QStringList, texts);
        sms_form form(state_, {{recipients_arg, QVariantList{handed("0912", "الف"), handed("0913", "ب", "قبلي")}}});
        child<QLineEdit>(&form, "msubject")->setText(QStringLiteral("  نمونه "));
        // The click asks its question and acts on the answer before it returns, so the answer must
        // be set first: 1 confirms, 0 leaves the texts as they were.
        dialogues_.answer = answer;
        child<QPushButton>(&form, append ? "SSCommand3" : "SSCommand2")->click();
        QCOMPARE(dialogues_.shown.value(0), QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "));
        QStringList got;
        for (int i = 0; i < 2; ++i)
            got << form.grid()->cell(i, form.grid()->text_column());
        QCOMPARE(got, texts);
    }

    void first_method_connects_the_device_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("parameter");   // "PTY" stands for the modem's device
        QTest::addColumn<QString>("notice");
        QTest::newRow("AT modem") << "AT Command" << "PTY, 9600" << "";
        QTest::newRow("another protocol") << "Nokia FBUS" << "PTY, 9600" << " ERR_FAIL ";
        QTest::newRow("no such port") << "AT Command" << "COM0, 9600" << " ERR_PORT_NOT_EXIST ";
    }
    void first_method_connects_the_device()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, parameter);
        QFETCH(QString, notice);
        // Declared before the form and so destroyed after it: the pseudo terminal outlives the
        // port that the form holds open on it.
        test::fake_modem fake;
        sms_form form(state_, {});
        child<QComboBox>(&form, "mProtocol")->setCurrentText(protocol);
        // The device name is known only once the fake modem exists, so the data row carries "PTY"
        // and it is replaced here. "COM0, 9600" has nothing to replace and goes in as it is.
        child<QLineEdit>(&form, "mParameter")->setText(parameter.replace(QStringLiteral("PTY"), fake.device()));
        child<QPushButton>(&form, "cmdConnect1")->click();
        // value(0) gives an empty string when no dialogue was shown, so the successful row, with
        // its empty notice, passes without one.
        QCOMPARE(dialogues_.shown.value(0), notice);
        const bool connected = notice.isEmpty();
        // A failed connection must leave the device boxes empty and the disconnect button
        // disabled; the same checks serve both outcomes.
        QCOMPARE(child<QLineEdit>(&form, "txManufacture1")->text(), connected ? QStringLiteral("KAVON TEST MODEMS") : QString());
        QCOMPARE(child<QLineEdit>(&form, "txIMEI1")->text(), connected ? QStringLiteral("356938035643809") : QString());
        QCOMPARE(child<QLineEdit>(&form, "txNetwork1")->text(), connected ? QStringLiteral("KAVON NET") : QString());
        QCOMPARE(child<QPushButton>(&form, "cmdDisconnect1")->isEnabled(), connected);
        // Disconnecting has to empty the boxes and offer the connect button again, so that another
        // device can be tried.
        if (connected) {
            child<QPushButton>(&form, "cmdDisconnect1")->click();
            QVERIFY(child<QLineEdit>(&form, "txModel1")->text().isEmpty());
            QVERIFY(child<QPushButton>(&form, "cmdConnect1")->isEnabled());
        }
    }

    // A send of three rows by the second method: the port opened, the
    // question, three messages and three log rows; the first method with
    // the second message refused shows its word and logs the others.
    void send_from_the_list_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("refused");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last_notice");
        QTest::newRow("second method") << "Gsm روش دوم" << 0 << 3 << " ارسال انجام شد ";
        // The second method stops at the refused message, so one row is logged; the first method,
        // below, goes on to the third and logs two.
        QTest::newRow("second method, row 2 refused") << "Gsm روش دوم" << 2 << 1 << " اشکالي در ارسال اس ام اس وجود دارد ";
        QTest::newRow("first method, row 2 refused") << "Gsm روش اول" << 2 << 2 << " ERR_SMS_SERVICE ";
    }
    void send_from_the_list()
    {
        QFETCH(QString, method);
        QFETCH(int, refused);
        QFETCH(int, rows);
        QFETCH(QString, last_notice);
        test::fake_modem fake;
        if (refused)
            fake.refuse_message(refused);
        sms_form form(state_, {{recipients_arg, three}});
        // Each method has a connection of its own: the second opens the port named in mport by
        // SSCommand1, the first connects through the device parameter.
        if (method == QStringLiteral("Gsm روش دوم")) {
            child<QComboBox>(&form, "mport")->setEditText(fake.device());
            child<QPushButton>(&form, "SSCommand1")->click();
            QCOMPARE(dialogues_.shown.value(0), QStringLiteral(" ارتباط ايجاد گرديد "));
            child<QPushButton>(&form, "SSCommand1")->click();   // open already: the port stays
            QCOMPARE(dialogues_.shown.value(1), QStringLiteral(" ارتباط ايجاد نگرديد "));
        } else {
            child<QLineEdit>(&form, "mParameter")->setText(fake.device());
            QVERIFY(form.connect_device());
        }
        child<QComboBox>(&form, "mselect_sms")->setCurrentText(method);
        // Drops the notices of the connection, so that the first text shown from here on is the
        // question of the send.
        dialogues_.clear();
        form.send();
        QCOMPARE(dialogues_.shown.value(0), QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "));
        QCOMPARE(dialogues_.shown.last(), last_notice);
        QCOMPARE(logged(), rows);
        // The log tab lists them, on the day they were sent.
        const QString day = conn_->scalar(QStringLiteral("SELECT MAX(datetime) FROM SMS_carbar_control")).toString().left(10);
        form.log_tab()->from_box()->set_date_text(day);
        form.log_tab()->to_box()->set_date_text(day);
        // The range of the log tab is that one day at both ends, and calculate must run before the
        // rows are counted, as it fills the grid.
        QVERIFY(form.log_tab()->calculate());
        QCOMPARE(form.log_tab()->grid()->model()->rowCount(), rows);
        // Its captions speak Persian: no caption is a bare field name.
        QAbstractItemModel* shown = form.log_tab()->grid()->model();
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        for (int c = 0; c < shown->columnCount(); ++c) {
            const QString caption = shown->headerData(c, Qt::Horizontal).toString();
            // An empty caption fails too, since it contains no Latin letter and would otherwise
            // pass unseen.
            QVERIFY2(!caption.isEmpty() && !caption.contains(latin), qPrintable(caption));
        }
    }

    // The web panel: the address from the installation's settings, the
    // stored password opened for the request.
    void send_through_the_web_panel()
    {
        test::panel_server panel;
        QVERIFY(installation_settings::set_value(QStringLiteral("sms_panel_address"), panel.base()));
        conn_->exec(QStringLiteral("INSERT INTO sms_setup (company, no_sms) VALUES (1, 4)"));
        {
            // The first form is there to store user name and password by closing. The second reads
            // them back, so the request proves the whole way from typing through sealing to
            // sending.
            sms_form first(state_, {});
            child<QLineEdit>(&first, "mcarbar1")->setText(QStringLiteral("kavon"));
            child<QLineEdit>(&first, "mpassword1")->setText(QStringLiteral("p&ss=+%"));
            first.close();
        }
        sms_form form(state_, {{recipients_arg, three}});
        child<QComboBox>(&form, "mselect_sms")->setCurrentText(QStringLiteral("اينترنت - Persian"));
        QVERIFY(form.send());
        QCOMPARE(dialogues_.shown.last(), QStringLiteral(" ارسال انجام شد "));
        QCOMPARE(panel.requests.size(), 3);
        // The password's signs have to be escaped or they would break the form body: & = + %
        // become %26 %3D %2B %25. The expected text stops before the last digit of the number, the
        // one place where the three recipients differ.
        QVERIFY(panel.requests.front().body.startsWith("username=kavon&password=p%26ss%3D%2B%25&to=0912000000"));
        QCOMPARE(logged(), 3);
        // The address is emptied again so that no later test sends to a panel that is gone.
        QVERIFY(installation_settings::set_value(QStringLiteral("sms_panel_address"), QString()));
    }

    void refusals_before_the_question_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("message");
        QTest::newRow("no method") << "" << "0912"
                                   << " يکي از روشهاي ارسال بايد انتخاب گردد .... ارسال امكان پذير نيست ";
        QTest::newRow("bad number") << "Gsm روش دوم" << "0912-12"
                                    << " شماره موبايل رديف 1 صحيح نميباشد .... ارسال امكان پذير نيست ";
    }
    void refusals_before_the_question()
    {
        QFETCH(QString, method);
        QFETCH(QString, mobile);
        QFETCH(QString, message);
        sms_form form(state_, {{recipients_arg, QVariantList{handed(mobile, "الف")}}});
        child<QComboBox>(&form, "mselect_sms")->setCurrentText(method);
        QVERIFY(!form.send());
        // The whole list is compared, so the refusal must be the one text shown: the question
        // whether to go on is not asked for a send that can't start.
        QCOMPARE(dialogues_.shown, QStringList{message});
        QCOMPARE(logged(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_sms_form)
#include "tst_sms_form.moc"
