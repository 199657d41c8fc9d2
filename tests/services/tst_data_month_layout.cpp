// The month layout of the Jalali calendar: each month on its real weekday
// with its real length, and the cells' rows and weeks.
#include <QTest>

#include "services/data/month_layout.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_data_month_layout : public QObject {
    Q_OBJECT

private slots:
    // Months start on their real weekday and have their real length.
    void calendar_cells_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("start");    // the cell of day 1 (1 Saturday .. 7 Friday)
        QTest::addColumn<int>("length");
        QTest::newRow("1404 Farvardin, a Friday") << 1404 << 1 << 7 << 31;
        QTest::newRow("1404 Mehr, a Tuesday") << 1404 << 7 << 4 << 30;
        QTest::newRow("1403 Esfand, leap") << 1403 << 12 << 5 << 30;
        QTest::newRow("1404 Esfand, common") << 1404 << 12 << 7 << 29;
        QTest::newRow("1405 Farvardin, a Saturday") << 1405 << 1 << 1 << 31;
    }
    void calendar_cells()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, start);
        QFETCH(int, length);
        const month_layout m = lay_out_month(year, month);
        QCOMPARE(m.start_cell, start);
        QCOMPARE(m.length, length);
        for (int cell = 1; cell <= 42; ++cell) {
            const int day = cell - start + 1;
            QCOMPARE(m.cells[size_t(cell - 1)], day >= 1 && day <= length ? day : 0);
        }
    }

    // Day 1 of 1404 stands in Friday's row of the first week; day 31 in
    // Sunday's row of the sixth.
    void calendar_places()
    {
        const month_layout m = lay_out_month(1404, 1);
        QCOMPARE(calendar_weekdays().at(cell_row(m.start_cell)), QStringLiteral("جمعه"));
        QCOMPARE(cell_week(m.start_cell), 1);
        QCOMPARE(m.cells[36], 31);
        QCOMPARE(calendar_weekdays().at(cell_row(37)), QStringLiteral("يكشنبه"));
        QCOMPARE(cell_week(37), 6);
        QCOMPARE(calendar_day_text(1404, 1, 5), QStringLiteral("1404/01/05"));
    }

};

KAVON_GUILESS_TEST_MAIN(tst_data_month_layout)
#include "tst_data_month_layout.moc"
