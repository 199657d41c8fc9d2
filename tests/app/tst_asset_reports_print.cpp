// The asset reports pressed from the print button: the accumulated
// depreciation prints its summary while the summary grid holds the focus
// and its detail otherwise; the roll-forward prints only from its grid.
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "assets/reports/asset_report_screens.h"
#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/report/computed_report.h"
#include "kit/search/search_panel.h"
#include "services/login_state.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/print_desk.h"
#include "tests/support/test_database.h"

using namespace kavon;

// Puts one asset movement and one depreciation row into a database shared by the data rows, then
// compares the names of the reports shown after a press of print with the expected list. Each data
// row builds a fresh screen, calculates it, gives one control the focus and presses the button.
// Among the rows of one form only the focused control differs, so a different result comes from
// the focus. The print desk opens before the first row and closes after the last.
class tst_asset_reports_print : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> conn_;
    QTemporaryDir dir_;
    test::print_desk desk_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                                     QStringLiteral("amval_moein"), QStringLiteral("amval_setup"), QStringLiteral("center"),
                                     QStringLiteral("tittle_report"), QStringLiteral("printer_driver")});
        test::set_layout_login(conn_, dir_.path());
        // The fiscal year has to agree with the 1402 dates in the rows put below.
        current_login().current_fiscal_year = QStringLiteral("1402");
        test::put_row(*conn_, QStringLiteral("center"), {{"company", 1}, {"center_code", "C1"}, {"center_name", "مركز يك"}});
        test::put_row(*conn_, QStringLiteral("amval_moein"), {{"company", 1}, {"number", "81"}, {"name", "اثاثيه"}});
        // This movement and the depreciation row below both point at centre C1 and moein 81, and
        // both dates lie in month 01, which the test selects as فروردين.
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{"company", 1}, {"label", "1"}, {"label_name", "ميز"}, {"final", "1"}, {"date", "1402/01/10"},
                       {"center", "C1"}, {"moein", "81"}, {"tamam", 1000}});
        test::put_row(*conn_, QStringLiteral("amval_asset"),
                      {{"company", 1}, {"label", "1"}, {"date", "1402/01/31"}, {"center", "C1"}, {"moein", "81"}, {"asset", 10}});
        desk_.open();
        assets::register_asset_reports();
    }

    void cleanupTestCase() { desk_.close(); }

    void prints_follow_the_focus_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("summary focused") << "amval_asset_center" << "SSDBGrid1" << QStringList{"amval_ASSET_CENTER_REP"};
        QTest::newRow("detail focused") << "amval_asset_center" << "SSDBGrid2" << QStringList{"amval_ASSET_CENTER_RIZ_REP"};
        QTest::newRow("month box focused: the detail") << "amval_asset_center" << "mah"
                                                       << QStringList{"amval_ASSET_CENTER_RIZ_REP"};
        QTest::newRow("roll-forward grid focused") << "amval_moein_tafsili" << "SSDBGrid1"
                                                   << QStringList{"amval_moein_tafsili_rep"};
        // The empty list is the expectation itself: pressing print must show no report.
        QTest::newRow("roll-forward month box focused: nothing") << "amval_moein_tafsili" << "mah" << QStringList{};
    }

    // Computed (the detail too, by entering its tab), the control focused,
    // the print button pressed.
    void prints_follow_the_focus()
    {
        QFETCH(QString, form);
        QFETCH(QString, focused);
        QFETCH(QStringList, printed);
        const kit::computed_report_decl& decl =
            form == QLatin1String("amval_moein_tafsili") ? assets::rollforward_report() : assets::depreciation_report(form);
        auto* screen = new kit::computed_report_screen(decl, current_login());
        screen->set_input(QStringLiteral("mah"), QStringLiteral("فروردين"));
        QVERIFY(screen->calculate());
        // Entering the second tab fills the detail grid, whose single row comes from the one
        // amval_asset row. The first tab is then brought back unless the detail grid is to be
        // focused, because a control on a hidden tab page cannot take the focus.
        if (screen->tabs()->count() > 1) {
            screen->tabs()->setCurrentIndex(1);
            QCOMPARE(screen->named_grid(QStringLiteral("SSDBGrid2"))->row_count(), 1);
            if (focused != QLatin1String("SSDBGrid2"))
                screen->tabs()->setCurrentIndex(0);
        }
        // The focused column may name a grid or an input box: "mah" is no grid, so it is looked up
        // in the search panel.
        QWidget* control = screen->named_grid(focused);
        if (!control)
            control = screen->panel()->box(focused);
        QVERIFY(control);
        set_child_form(screen);
        show_form(screen);
        control->setFocus();
        QCoreApplication::processEvents();
        // QWidget::focusWidget gives the child that was last given the focus, so this holds even
        // when the window is not the active one.
        QCOMPARE(screen->focusWidget(), control);
        QStringList shown;
        desk_.press(screen, &shown);
        // The whole list is compared, so a summary printed along with the detail fails too.
        QCOMPARE(shown, printed);
        // Closes this row's screen, so that the next row starts with an empty area.
        desk_.area()->closeAllSubWindows();
    }
};

KAVON_DB_TEST_MAIN(tst_asset_reports_print)
#include "tst_asset_reports_print.moc"
