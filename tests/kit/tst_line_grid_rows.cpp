// Rows of a line grid taken out as a person does it: a click on a row's
// number selects the whole row and gives the grid the keys, and Delete
// then removes it, whatever had the focus before.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include "kit/grid/line_grid.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

// Clicks the number of `row` in the grid's row header.
void click_row_number(QTableView* grid, int row, Qt::KeyboardModifiers keys = {})
{
    QHeaderView* numbers = grid->verticalHeader();
    const QPoint at(numbers->viewport()->width() / 2, numbers->sectionViewportPosition(row) + numbers->sectionSize(row) / 2);
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, keys, at);
}

// Presses a key where a person's key goes: to the widget with the focus.
void press(int key, Qt::KeyboardModifiers keys = {})
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), keys);
}

QStringList first_cells(const line_grid& grid)
{
    QStringList out;
    for (const QStringList& line : grid.lines())
        out << line.value(0);
    return out;
}

} // namespace

class tst_line_grid_rows : public QObject {
    Q_OBJECT

    // A screen of a box that has the focus and a grid of four lines, the
    // last column kept out of sight as a code column is.
    struct screen {
        QWidget window;
        QLineEdit* box = new QLineEdit(&window);
        line_grid* grid = nullptr;
        screen()
        {
            using column = line_grid::column;
            column code{QStringLiteral("code"), QString(), 10};
            code.hidden = true;
            grid = new line_grid(QStringLiteral("SSDBGrid2"),
                                 {column{QStringLiteral("name"), QStringLiteral("نام"), 20},
                                  column{QStringLiteral("time"), QStringLiteral("ساعت"), 5}, code},
                                 &window);
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(box);
            layout->addWidget(grid);
            window.setLayoutDirection(Qt::RightToLeft);
            grid->set_lines({{QStringLiteral("الف"), QStringLiteral("1"), QStringLiteral("10")},
                             {QStringLiteral("ب"), QStringLiteral("2"), QStringLiteral("11")},
                             {QStringLiteral("پ"), QStringLiteral("3"), QStringLiteral("12")},
                             {QStringLiteral("ت"), QStringLiteral("4"), QStringLiteral("13")}});
            window.resize(500, 400);
            window.show();
            QApplication::setActiveWindow(&window);
            box->setFocus();
        }
    };

private slots:
    void a_row_clicked_by_its_number_goes_with_delete_data()
    {
        QTest::addColumn<QList<int>>("clicked");     // row numbers clicked, in order
        QTest::addColumn<QList<int>>("keys");        // the modifier held at each click
        QTest::addColumn<QStringList>("left");
        const int none = int(Qt::NoModifier), ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier);
        const QString a = QStringLiteral("الف"), b = QStringLiteral("ب"), p = QStringLiteral("پ"), t = QStringLiteral("ت");
        QTest::newRow("one row") << QList<int>{1} << QList<int>{none} << QStringList{a, p, t};
        QTest::newRow("the first row") << QList<int>{0} << QList<int>{none} << QStringList{b, p, t};
        QTest::newRow("a second click takes the other row") << QList<int>{0, 3} << QList<int>{none, none}
                                                            << QStringList{a, b, p};
        QTest::newRow("Ctrl adds a row") << QList<int>{0, 2} << QList<int>{none, ctrl} << QStringList{b, t};
        QTest::newRow("Shift takes the rows between") << QList<int>{1, 3} << QList<int>{none, shift}
                                                      << QStringList{a};
        QTest::newRow("the empty last row stays") << QList<int>{4} << QList<int>{none} << QStringList{a, b, p, t};
    }
    void a_row_clicked_by_its_number_goes_with_delete()
    {
        QFETCH(QList<int>, clicked);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, left);
        screen s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QCOMPARE(QApplication::focusWidget(), s.box);
        for (int i = 0; i < clicked.size(); ++i)
            click_row_number(s.grid, clicked.at(i), Qt::KeyboardModifiers(keys.at(i)));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.grid));
        press(Qt::Key_Delete);
        QCOMPARE(first_cells(*s.grid), left);
        QCOMPARE(s.grid->changed(), left.size() < 4);
        // The empty row for the next line is still there, last.
        QCOMPARE(s.grid->rowCount(), int(left.size()) + 1);
        QVERIFY(s.grid->cell(s.grid->rowCount() - 1, 0).isEmpty());
    }

    // Delete on a cell whose row was not chosen by its number takes out
    // nothing; nor does a grid whose rows are fixed, or a row another part
    // of the system keeps.
    void delete_leaves_rows_not_chosen_by_their_number()
    {
        screen s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        const QRect cell = s.grid->visualItemRect(s.grid->item(1, 1));
        QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, cell.center());
        press(Qt::Key_Delete);
        QCOMPARE(s.grid->lines().size(), size_t(4));
        s.grid->row_kept = [](int row) { return row == 2; };
        click_row_number(s.grid, 2);
        press(Qt::Key_Delete);
        QCOMPARE(s.grid->lines().size(), size_t(4));
        QVERIFY(!s.grid->changed());
    }
};

KAVON_TEST_MAIN(tst_line_grid_rows)
#include "tst_line_grid_rows.moc"
