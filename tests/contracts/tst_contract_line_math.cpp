// A goods line's arithmetic: amounts and prices follow each other exactly,
// halves go to the even neighbour, results past their column's limit leave
// the cell empty, and a quantity of 0 leaves the price as it was.
#include <QtTest>

#include "contracts/contract_line_math.h"
#include "tests/support/test_main.h"

using namespace kavon::contracts;

// Each test reads its rows from the matching _data slot and compares text, so one empty string can
// stand for an emptied cell. Inputs are strings because the functions take what was typed.
class tst_contract_line_math : public QObject {
    Q_OBJECT

private slots:
    // 0.5 × 5 is 2.5 and goes down to 2, while 0.5 × 7 is 3.5 and goes up to 4. An empty quantity
    // counts as 0 and yields "0", not an emptied cell; 999,999,999,999 is the last amount
    // accepted.
    void amount_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("amount");   // empty: emptied
        QTest::newRow("2.5 × 1000") << "2.5" << "1000" << "2500";
        QTest::newRow("separators and Persian digits") << "۱٫۵" << "2,000" << "3000";
        QTest::newRow("half to even down") << "0.5" << "5" << "2";
        QTest::newRow("half to even up") << "0.5" << "7" << "4";
        QTest::newRow("empty quantity") << "" << "1000" << "0";
        QTest::newRow("at the limit") << "1" << "999999999999" << "999999999999";
        QTest::newRow("past the limit") << "2" << "999999999999" << "";
    }
    void amount()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, fee);
        QFETCH(QString, amount);
        const std::optional<qint64> got = line_amount(quantity, fee);
        // No value becomes a null QString, which compares equal to the empty text of the "past the
        // limit" row.
        QCOMPARE(got ? QString::number(*got) : QString(), amount);
    }

    // 1 ÷ 8 is 0.125 and falls to 0.12; 3 ÷ 8 is 0.375 and rises to 0.38. Halving the quantity
    // doubles the last row's price past the limit.
    void fee_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QString>("fee");
        QTest::newRow("3000 ÷ 2.5") << "3000" << "2.5" << false << "1200";
        QTest::newRow("two decimals half to even") << "1" << "8" << false << "0.12";
        QTest::newRow("0.375 to even") << "3" << "8" << false << "0.38";
        QTest::newRow("quantity 0") << "3000" << "0" << true << "";
        QTest::newRow("empty quantity") << "3000" << "" << true << "";
        QTest::newRow("past the limit") << "999999999999" << "0.5" << false << "";
    }
    void fee()
    {
        QFETCH(QString, amount);
        QFETCH(QString, quantity);
        QFETCH(bool, unchanged);
        QFETCH(QString, fee);
        // Both an unchanged price and one past the limit give no value; only this flag tells them
        // apart, so it is compared first.
        bool same = false;
        const std::optional<qint64> got = line_fee(amount, quantity, same);
        QCOMPARE(same, unchanged);
        // line_fee counts in hundredths, so 1200 comes back as 120000 and is turned into text
        // before comparing.
        QCOMPARE(got ? hundredths_text(*got) : QString(), fee);
    }

    // What the save stores: prices and amounts whole, half to even.
    void stored_whole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("1200.5 to even") << "1200.5" << qint64(1200);
        QTest::newRow("1201.5 to even") << "1201.5" << qint64(1202);
        QTest::newRow("third decimal") << "0.125" << qint64(0);
        QTest::newRow("separators") << "12,500" << qint64(12500);
        QTest::newRow("no number") << "abc" << qint64(0);
    }
    void stored_whole()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QCOMPARE(whole_half_even(hundredths(typed)), stored);
    }
};

KAVON_GUILESS_TEST_MAIN(tst_contract_line_math)
#include "tst_contract_line_math.moc"
