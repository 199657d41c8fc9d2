// A report screen without filters or a main query: its pages and sheets,
// the run at opening made once the screen's own controls stand, each run
// filling the sheets afresh, the drills silent without a main row.
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include "kit/grid/data_grid.h"
#include "kit/report/report_screen.h"
#include "services/login_state.h"
#include "tests/support/test_main.h"

using namespace kavon;
using kit::report_shows;

namespace {

// Declares a two-page report, opens a screen over it and checks the pages, sheets and rows through
// the screen's accessors. sheets_decl gives the shape; own_sheets passes it to report_screen,
// makes its label, then calls open(), which leads to run_sheets() when run_at_opening is set.
// calculate() leads to the same override again, so a test can tell a second run from the first.
// The tests share only the login_state; each one makes its own declaration and screen.
kit::report_decl sheets_decl(bool run_at_opening)
{
    kit::report_decl d;
    d.form_name = QStringLiteral("test_sheets");
    d.caption = QStringLiteral("برگه ها");
    d.filter_row = false;
    d.read_years = false;
    d.run_at_opening = run_at_opening;
    // The empty tab text goes with an icon, and -1 with no icon. The last flag picks the layout:
    // false puts the page's sheets in a layout, true leaves the page without one, so the screen
    // must place them itself.
    d.pages = {{QStringLiteral("يكم"), QStringLiteral("برگه يكم"), -1, false},
               {QString(), QStringLiteral("برگه دوم"), int(QStyle::SP_DirHomeIcon), true}};
    // The number after a sheet's name is the index of its page. Rows given to set_sheet_rows
    // follow this column order, the hidden serial included.
    d.sheets = {{QStringLiteral("SSDBGrid1"), 0, QStringLiteral("مانده ها"),
                 {{QStringLiteral("name"), QStringLiteral("نام")},
                  {QStringLiteral("amount"), QStringLiteral("مبلغ"), report_shows::amount},
                  {QStringLiteral("serial"), QStringLiteral("serial"), report_shows::text, 0, true}}},
                {QStringLiteral("SSDBGrid2"), 1, QStringLiteral("دوم"), {{QStringLiteral("name"), QStringLiteral("نام")}}}};
    return d;
}

// A screen adding a control of its own before its opening run.
class own_sheets : public kit::report_screen {
public:
    // opened_later{} keeps the opening run out of the base constructor, where a virtual call could
    // not yet reach this class's run_sheets().
    own_sheets(const kit::report_decl& d, login_state& state) : report_screen(d, state, opened_later{})
    {
        // Must come before open(), since the opening run reads own_. The label's parent is the
        // page, which deletes it, so own_ is not deleted here.
        own_ = new QLabel(page(1));
        open();
    }
    int runs = 0;
    bool saw_own = false;

protected:
    bool run_sheets() override
    {
        ++runs;
        // Written again by each run, so a test that means the opening run has to read it before
        // calling calculate().
        saw_own = own_ != nullptr;
        // One value per display rule: blanks around a name are trimmed, 1234567 is shown as
        // 1,234,567, 0 as nothing and -1500 as -1,500.
        set_sheet_rows(QStringLiteral("SSDBGrid1"), {{QStringLiteral(" الف "), qint64(1234567), 7},
                                                     {QStringLiteral("ب"), qint64(0), 8},
                                                     {QStringLiteral("ج"), qint64(-1500), 9}});
        return true;
    }

private:
    QLabel* own_ = nullptr;
};

} // namespace

class tst_report_sheets : public QObject {
    Q_OBJECT

    login_state state;

private slots:
    void the_screen_holds_its_pages_and_sheets()
    {
        const kit::report_decl d = sheets_decl(true);
        own_sheets screen(d, state);
        QVERIFY(!screen.panel());
        QVERIFY(!screen.year_grid());
        QVERIFY(!screen.grid());
        for (const char* button : {"m_calc", "m_sanad", "mperson"})
            QVERIFY2(!screen.findChild<QPushButton*>(QLatin1String(button)), button);
        QCOMPARE(screen.tabs()->count(), 2);
        QCOMPARE(screen.tabs()->tabText(0), QStringLiteral("يكم"));
        QCOMPARE(screen.tabs()->tabToolTip(1), QStringLiteral("برگه دوم"));
        QVERIFY(screen.tabs()->tabIcon(0).isNull());
        QVERIFY(!screen.tabs()->tabIcon(1).isNull());
        // The tab control's tip is its current page's.
        QCOMPARE(screen.tabs()->toolTip(), QStringLiteral("برگه يكم"));
        screen.tabs()->setCurrentIndex(1);
        QCOMPARE(screen.tabs()->toolTip(), QStringLiteral("برگه دوم"));
        // A stacked page lays its sheets out; a placed one leaves them to the screen.
        QVERIFY(screen.page(0)->layout()->indexOf(screen.sheet_panel(QStringLiteral("SSDBGrid1"))) >= 0);
        // With no layout to ask, the next check goes by the parent widget instead.
        QVERIFY(!screen.page(1)->layout());
        QCOMPARE(screen.sheet_panel(QStringLiteral("SSDBGrid2"))->parentWidget(), screen.page(1));
        QCOMPARE(screen.sheet_caption(QStringLiteral("SSDBGrid1"))->text(), QStringLiteral("مانده ها"));
        // Grid names are looked up without regard to case.
        QCOMPARE(screen.named_grid(QStringLiteral("ssdbgrid2")), screen.sheet_grid(QStringLiteral("SSDBGrid2")));
        QVERIFY(screen.sheet_grid(QStringLiteral("SSDBGrid1"))->isColumnHidden(2));
        QCOMPARE(screen.sheet_grid(QStringLiteral("SSDBGrid1"))->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("مبلغ"));
    }

    void a_run_fills_the_sheets_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::newRow("an amount") << 0 << QStringLiteral("الف") << QStringLiteral("1,234,567");
        QTest::newRow("zero empty") << 1 << QStringLiteral("ب") << QString();
        QTest::newRow("the sign kept") << 2 << QStringLiteral("ج") << QStringLiteral("-1,500");
    }

    // The opening run sees the screen's own controls; another run fills
    // the sheets afresh rather than adding to them.
    void a_run_fills_the_sheets()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, amount);
        const kit::report_decl d = sheets_decl(true);
        own_sheets screen(d, state);
        QCOMPARE(screen.runs, 1);
        QVERIFY(screen.saw_own);
        QVERIFY(screen.calculate());
        QCOMPARE(screen.runs, 2);
        // Read after the second run: 3 rows, where adding to the first run's rows would give 6.
        const QAbstractItemModel* shown = screen.sheet_grid(QStringLiteral("SSDBGrid1"))->model();
        QCOMPARE(shown->rowCount(), 3);
        QCOMPARE(shown->index(row, 0).data().toString(), name);
        QCOMPARE(shown->index(row, 1).data().toString(), amount);
    }

    void no_run_at_opening_unless_declared()
    {
        const kit::report_decl d = sheets_decl(false);
        own_sheets screen(d, state);
        QCOMPARE(screen.runs, 0);
        // The sheet and its model exist before a run; only the rows are missing.
        QCOMPARE(screen.sheet_grid(QStringLiteral("SSDBGrid1"))->model()->rowCount(), 0);
    }

    // Without a main grid there is no row to open or sum.
    void drills_are_silent()
    {
        // The opening run has filled SSDBGrid1, so the checks below show that a sheet's rows count
        // for neither current_row() nor totals().
        const kit::report_decl d = sheets_decl(true);
        own_sheets screen(d, state);
        QVERIFY(!screen.open_row_form());
        QVERIFY(!screen.open_party());
        QVERIFY(screen.current_row().isEmpty());
        QVERIFY(screen.totals().isEmpty());
        QVERIFY(!screen.choose_letter(QStringLiteral("ب")));
        QVERIFY(screen.request().from.isEmpty());
    }
};

KAVON_TEST_MAIN(tst_report_sheets)
#include "tst_report_sheets.moc"
