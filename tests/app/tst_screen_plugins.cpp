// The libraries only some screens need (Qt Multimedia, Qt Charts, Qt
// SerialPort, Qt Print Support) are not loaded when the program starts, and
// are loaded, as the program's plugins, when such a screen opens: the SMS
// screen through the opener (its port list), a grid's chart window, the
// voice recorder, a print's printer choice.
// This test program links what the program links, so what it has mapped
// before a screen opens is what the program has.
#include <QAbstractButton>
#include <QFile>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "access/user_rights.h"
#include "app/gridtools/grid_chart.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "kit/media/voice.h"
#include "kit/opener.h"
#include "kit/print/printer_choice.h"
#include "sending/sending_forms.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Whether a library whose file name starts with `name` is mapped into this
// process.
bool mapped(const QString& name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(('/' + name).toUtf8());
}

using screen_action = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(screen_action)

class tst_screen_plugins : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir root_;

private slots:
    // A session that may open the SMS screen; what the screens say is
    // recorded (the recorder's notices without an audio input).
    void initTestCase()
    {
        data_root::set(root_.path());
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("sms_setup"), QStringLiteral("SMS_carbar_control"), QStringLiteral("carbar"),
                                 QStringLiteral("carbar_report")});
        register_sending_forms();
        current_login() = test::admin_session(conn_, 7, 1);
        current_login().file_transfer_folder = root_.path();
        rights_result r;
        r.flags.right_sms = true;
        current_rights().set(r);
        dialogues_.start();
    }
    void cleanupTestCase()
    {
        dialogues_.stop();
        conn_.reset();
    }

    // Each library is loaded by the screen that needs it, and only then.
    void loaded_when_the_screen_opens_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<screen_action>("open");
        QTest::newRow("serial port: the SMS screen's port list")
            << QStringLiteral("libQt6SerialPort.so") << QStringLiteral("libkavon_serial_plugin.so")
            << screen_action([] {
                   std::unique_ptr<QWidget> form(form_registry::instance().create(QStringLiteral("sms_form"), {}));
                   QVERIFY(form);
                   QCOMPARE(form->windowTitle(), QStringLiteral("فرم ارسال اس ام اس"));
               });
        QTest::newRow("charts: a grid's chart window")
            << QStringLiteral("libQt6Charts.so") << QStringLiteral("libkavon_chart_plugin.so") << screen_action([] {
                   gridtools::chart_data data;
                   data.title = QStringLiteral("نمودار");
                   data.categories = {QStringLiteral("الف"), QStringLiteral("ب")};
                   data.values = {3, 5};
                   gridtools::chart_window window(data);
                   window.show();
                   // Drawn by the plugin: a chart view, not the notice of a
                   // plugin that did not load.
                   QVERIFY(qobject_cast<QGraphicsView*>(window.findChild<QWidget*>(QStringLiteral("chart_view"))));
               });
        QTest::newRow("multimedia: the voice recorder")
            << QStringLiteral("libQt6Multimedia.so") << QStringLiteral("libkavon_voice_plugin.so") << screen_action([] {
                   QString caption;
                   test::when_modal([&caption](QWidget* modal) {
                       caption = modal->windowTitle();
                       modal->close();
                   });
                   const kit::voice_take take = kit::record_voice();
                   QCOMPARE(caption, QStringLiteral("فرم ذخيره صدا"));
                   QCOMPARE(take.how, kit::voice_take::end::closed);
               });
        QTest::newRow("print support: a print's printer choice")
            << QStringLiteral("libQt6PrintSupport.so") << QStringLiteral("libkavon_print_plugin.so")
            << screen_action([] {
                   // The printer is offered; none is chosen, so nothing prints.
                   bool offered = false;
                   bool printed = false;
                   kit::set_printer_chooser([&offered](QPrinter&, QWidget*) { return !(offered = true); });
                   QString why;
                   const bool chosen = kit::print_on_chosen_printer(
                       nullptr, [&printed](QPagedPaintDevice&) { printed = true; }, &why);
                   kit::set_printer_chooser({});
                   QVERIFY2(why.isEmpty(), qPrintable(why));
                   QVERIFY(offered);
                   QVERIFY(!chosen);
                   QVERIFY(!printed);
               });
    }
    void loaded_when_the_screen_opens()
    {
        QFETCH(QString, library);
        QFETCH(QString, plugin);
        QFETCH(screen_action, open);
        QVERIFY2(!mapped(library), qPrintable(library + QStringLiteral(" loaded before its screen opened")));
        QVERIFY(!mapped(plugin));
        open();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(mapped(plugin), qPrintable(plugin + QStringLiteral(" not loaded")));
        QVERIFY(mapped(library));
    }
};

KAVON_DB_TEST_MAIN(tst_screen_plugins)
#include "tst_screen_plugins.moc"
