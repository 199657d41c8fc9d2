// A cell editor left open when a screen saves, refers or closes: its text
// is taken into its own grid's cell and the editor closed, and no other
// view is told about it, also where one delegate serves several grids.
#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/grid/open_editors.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_open_editors : public QObject {
    Q_OBJECT

private slots:
    void typed_text_goes_to_its_own_grid_data()
    {
        QTest::addColumn<bool>("shared_delegate");
        QTest::addColumn<int>("grid");   // the grid holding the editor
        QTest::addColumn<int>("row");
        QTest::newRow("own delegates, first grid") << false << 0 << 0;
        QTest::newRow("own delegates, second grid, second row") << false << 1 << 1;
        QTest::newRow("one delegate, first grid") << true << 0 << 1;
        QTest::newRow("one delegate, second grid") << true << 1 << 1;
    }
    void typed_text_goes_to_its_own_grid()
    {
        QFETCH(bool, shared_delegate);
        QFETCH(int, grid);
        QFETCH(int, row);
        QWidget screen;
        auto* column = new QVBoxLayout(&screen);
        QTableWidget* grids[2];
        for (QTableWidget*& g : grids) {
            g = new QTableWidget(3, 2, &screen);
            column->addWidget(g);
        }
        if (shared_delegate) {
            auto* one = new QStyledItemDelegate(&screen);
            grids[0]->setItemDelegate(one);
            grids[1]->setItemDelegate(one);
        }
        screen.resize(400, 400);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTableWidget* editing = grids[grid];
        const QModelIndex cell = editing->model()->index(row, 1);
        editing->setCurrentIndex(cell);
        editing->edit(cell);
        auto* line = qobject_cast<QLineEdit*>(editing->indexWidget(cell));
        QVERIFY(line);
        line->setFocus();
        line->setText(QStringLiteral("پيگيري شود"));
        const test::console_watch console;
        kit::commit_open_editors(&screen);
        QCOMPARE(console.said(QStringLiteral("does not belong to this view")), QStringList());
        QCOMPARE(editing->item(row, 1) ? editing->item(row, 1)->text() : QString(), QStringLiteral("پيگيري شود"));
        QVERIFY(!editing->indexWidget(cell));
        QTableWidget* other = grids[1 - grid];
        for (int r = 0; r < other->rowCount(); ++r)
            QVERIFY(!other->item(r, 1));
        // Nothing open any more: a second pass changes nothing.
        kit::commit_open_editors(&screen);
        QCOMPARE(console.said(QStringLiteral("does not belong to this view")), QStringList());
    }

    // A screen destroyed while one of its grids reports a change or holds
    // a cell being typed: the screen's own parts are gone before Qt deletes
    // its children, so nothing its grids report or commit may reach the
    // handlers bound to it from then on, whether the rows' model goes
    // before the grid (a list dialog over rows of its own) or a cell editor
    // is open with a text typed.
    void nothing_reaches_a_screen_that_goes_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::newRow("a data grid, its rows made before it") << false;
        QTest::newRow("a line grid, a cell being typed") << true;
    }
    void nothing_reaches_a_screen_that_goes()
    {
        QFETCH(bool, typing);
        struct screen : QWidget {
            bool* going = nullptr;
            ~screen() override { *going = true; }
        };
        bool going = false;
        int late = 0;
        const auto seen = [&] {
            if (going)
                ++late;
        };
        auto* s = new screen;
        s->going = &going;
        auto* column = new QVBoxLayout(s);
        if (typing) {
            auto* grid = new kit::line_grid(QStringLiteral("SSDBGrid2"), {kit::line_grid::column{QStringLiteral("name"), QStringLiteral("نام"), 10}}, s);
            column->addWidget(grid);
            grid->cell_edited = [seen](int, int) { seen(); };
            connect(grid, &QTableWidget::cellChanged, s, seen);
            s->show();
            QVERIFY(QTest::qWaitForWindowExposed(s));
            const QModelIndex cell = grid->model()->index(0, 0);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
            QVERIFY(line);
            line->setFocus();
            line->setText(QStringLiteral("علي"));
        } else {
            auto* rows = new QStandardItemModel(3, 2, s);
            auto* grid = new kit::data_grid(QStringLiteral("SSDBGrid1"), s);
            column->addWidget(grid);
            grid->set_source(rows);
            grid->setCurrentIndex(grid->model()->index(1, 0));
            connect(grid, &kit::data_grid::position_changed, s, seen);
            s->show();
            QVERIFY(QTest::qWaitForWindowExposed(s));
        }
        delete s;
        QVERIFY(going);
        QCOMPARE(late, 0);
    }
};

KAVON_TEST_MAIN(tst_open_editors)
#include "tst_open_editors.moc"
