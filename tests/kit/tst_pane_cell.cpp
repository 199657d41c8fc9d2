// Panes placed at cells of a page laid out right to left: the cells of a
// grid below the page's strip or over the whole page, a gap between them,
// a pane that fills reaching the far edge.
#include <QWidget>
#include <QtTest>

#include "kit/view/pane_cell.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

Q_DECLARE_METATYPE(kavon::kit::pane_cell)

class tst_pane_cell : public QObject {
    Q_OBJECT

private slots:
    // A page of 1000 x 600 (1001 x 600 where said), its strip 170 high,
    // panes 6 apart; x counted from the right edge.
    void cells_data()
    {
        QTest::addColumn<pane_cell>("cell");
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("the room below the strip") << pane_cell::room() << 1000 << QRect(0, 170, 1000, 430);
        QTest::newRow("first quarter") << pane_cell::at(0, 2, 0, 2) << 1000 << QRect(0, 170, 497, 212);
        QTest::newRow("last quarter") << pane_cell::at(1, 2, 1, 2) << 1000 << QRect(503, 388, 497, 212);
        QTest::newRow("an odd width leaves its pixel at the far edge") << pane_cell::at(1, 2, 0, 2) << 1001
                                                                       << QRect(503, 170, 497, 212);
        QTest::newRow("upper half filling across") << pane_cell{0, 1, 1, 0, 2, 1, true} << 1000 << QRect(0, 170, 1000, 212);
        QTest::newRow("two of three columns") << pane_cell{0, 3, 2, 0, 1, 1} << 1000 << QRect(0, 170, 668, 424);
        QTest::newRow("a third of the whole page") << pane_cell{0, 3, 1, 0, 1, 1, false, true, true} << 1000
                                                   << QRect(0, 0, 331, 600);
        QTest::newRow("the rest of the whole page") << pane_cell{1, 3, 1, 0, 1, 1, true, true, true} << 1000
                                                    << QRect(337, 0, 663, 600);
    }
    void cells()
    {
        QFETCH(pane_cell, cell);
        QFETCH(int, width);
        QTEST(pane_rect(cell, QSize(width, 600), 170, 6), "rect");
    }

    // A place counted from the right lands mirrored on the page.
    void placed_from_the_right()
    {
        QWidget page;
        page.resize(1000, 600);
        auto* pane = new QWidget(&page);
        place_from_right(pane, page.width(), pane_rect(pane_cell::at(0, 2, 1, 2), page.size(), 170, 6));
        QCOMPARE(pane->geometry(), QRect(503, 388, 497, 212));
        place_from_right(pane, page.width(), QRect(20, 5, 300, 100));
        QCOMPARE(pane->geometry(), QRect(680, 5, 300, 100));
    }
};

KAVON_TEST_MAIN(tst_pane_cell)
#include "tst_pane_cell.moc"
