// The trade-line engine: the sales documents' recalculation in its four
// variants (tax additions on their bases, the spread of a document
// discount, the sign rule, the totals and their colours, a run feeding on
// the one before), the purchase recalculation, and what an edited cell does
// to its line.
#include <QtTest>

#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "viewers/trade/trade_lines.h"

using namespace kavon;
using namespace kavon::viewers::trade;
using rows = std::vector<kit::field_row>;

namespace {

// Numbers go in as plain ungrouped text, and the company discount takhfif_s starts empty. The row
// has no sample1 or sample2: those appear when a recalculation writes them, so a test that finds
// them knows where they came from.
kit::field_row line(const QString& part, qint64 amount, const QString& quantity = QStringLiteral("1"),
                    qint64 takhfif = 0)
{
    return {{QStringLiteral("part"), part},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("amount"), QString::number(amount)},
            {QStringLiteral("takhfif"), QString::number(takhfif)},
            {QStringLiteral("takhfif_s"), QString()}};
}

// The name doubles as the serial, which is how the purchase test ties its rows to the definitions
// V and O. With no_add 1 the row adds and with 0 it deducts; a percent of 0 leaves a fixed amount;
// arzesh 1 makes it a tax row; mabna picks the base before (0) or after (1) line discounts;
// takhfif 1 flags the amount to be spread over the lines.
kit::field_row addition(const QString& name, qint64 amount, int no_add, const QString& percent = QStringLiteral("0"),
                        int arzesh = 0, int mabna = 0, int mabna_takhfif = 0, int takhfif = 0)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("serial"), name},
            {QStringLiteral("amount"), QString::number(amount)},
            {QStringLiteral("no_add"), no_add},
            {QStringLiteral("percent_add"), percent},
            {QStringLiteral("num_add"), 0},
            {QStringLiteral("arzesh"), arzesh},
            {QStringLiteral("mabna"), mabna},
            {QStringLiteral("mabna_takhfif"), mabna_takhfif},
            {QStringLiteral("takhfif"), takhfif}};
}

// A missing column reads as an empty string, the same as an empty cell. A test that must tell the
// two apart has to ask the row with contains().
QString cell(const kit::field_row& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

} // namespace

// The database, items, discount rule and definitions are set up once and no init() restores them,
// so the tests share them and must leave them as they are. What varies is built per test as lines
// and additions in memory, handed to the engine, and read back from the same rows and from the
// returned totals.
class tst_trade_lines : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Declared after conn_ and so destroyed before it: the connection still exists while the
    // fixture goes.
    test::tables_fixture fixture_;

    // Runs for company 1, the one the items and rules are stored under, on a fixed date. The lines
    // and additions are changed in place, so calling it again with the same rows continues from
    // the earlier result; the totals come back as display text.
    trade_totals run(sales_variant v, rows& lines, rows& additions)
    {
        return sales_recalc(*conn_, 1, v, {{}, {}, QStringLiteral("1403/05/10")}, lines, additions);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("stock_part"), QStringLiteral("sale_takhfif"), QStringLiteral("sale_price"),
                                 QStringLiteral("sale_add_menus")});
        // T taxable, E exempt; C holds 12 to a carton; P has a list price.
        test::trade_rows::item(*conn_, 1, QStringLiteral("T"), QStringLiteral("taxed"), {{QStringLiteral("arzesh"), 0}});
        // The mark runs the other way round on items than on additions: here arzesh 1 means
        // exempt, while on an addition or its definition 1 means tax.
        test::trade_rows::item(*conn_, 1, QStringLiteral("E"), QStringLiteral("exempt"), {{QStringLiteral("arzesh"), 1}});
        test::trade_rows::item(*conn_, 1, QStringLiteral("C"), QStringLiteral("cartons"), {{QStringLiteral("zarib1"), 12}});
        test::trade_rows::item(*conn_, 1, QStringLiteral("Z"), QStringLiteral("no cartons"), {{QStringLiteral("zarib1"), 0}});
        test::trade_rows::item(*conn_, 1, QStringLiteral("P"), QStringLiteral("priced"), {{QStringLiteral("price"), 12500}});
        test::trade_rows::discount_rule(*conn_, 1, 1, QStringLiteral("D"), {{QStringLiteral("darsad"), 10}});
        test::trade_rows::addition_definition(*conn_, 1, QStringLiteral("V"), QStringLiteral("vat"), {{QStringLiteral("arzesh"), 1}});
        // No item X is added, so the tests with part X work on a line whose item is not among
        // those stored here.
        test::trade_rows::addition_definition(*conn_, 1, QStringLiteral("O"), QStringLiteral("other"), {{QStringLiteral("arzesh"), 0}});
    }

    // A tax row on a taxable line of 1,000,000, an exempt one of 500,000
    // and an ordinary addition of +20,000: 9% of 1,020,000 on either base
    // here, negative as a deduction; the invoice and the return alike.
    void tax_addition_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("no_add");
        QTest::addColumn<int>("mabna");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("sayer");
        QTest::addColumn<QString>("final_amount");
        QTest::addColumn<bool>("red");
        QTest::newRow("invoice, addition on the lines before discounts") << int(sales_variant::invoice) << 1 << 0
            << "91800" << "111,800" << "1,611,800" << false;
        // The same figures as on the base before discounts, since neither line has a discount to
        // part the two.
        QTest::newRow("invoice, addition on the lines after discounts") << int(sales_variant::invoice) << 1 << 1
            << "91800" << "111,800" << "1,611,800" << false;
        // The sign goes on the tax alone: -91,800 + 20,000 gives -71,800, and 1,500,000 - 71,800
        // gives 1,428,200. The negative sum is what turns the colour red.
        QTest::newRow("invoice, deduction") << int(sales_variant::invoice) << 0 << 0 << "-91800" << "-71,800" << "1,428,200"
                                            << true;
        QTest::newRow("return, addition") << int(sales_variant::sales_return) << 1 << 0 << "91800" << "111,800"
                                          << "1,611,800" << false;
    }

    void tax_addition()
    {
        QFETCH(int, variant);
        QFETCH(int, no_add);
        QFETCH(int, mabna);
        QFETCH(QString, tax);
        rows lines{line(QStringLiteral("T"), 1000000), line(QStringLiteral("E"), 500000)};
        rows adds{addition(QStringLiteral("toll"), 20000, 1), addition(QStringLiteral("vat"), 0, no_add, QStringLiteral("9"), 1, mabna)};
        const trade_totals t = run(sales_variant(variant), lines, adds);
        // The amount written back to the row is ungrouped, 91800, while the totals are grouped,
        // 111,800; the two are not interchangeable as text.
        QCOMPARE(cell(adds[1], "amount"), tax);
        QTEST(t.sayer, "sayer");
        QTEST(t.final_amount, "final_amount");
        QTEST(t.sayer_red, "red");
        QCOMPARE(t.amount, QStringLiteral("1,500,000"));
        // The recalculation leaves each line's tax mark in sample2: 1 for the taxable T, 0 for the
        // exempt E.
        QCOMPARE(cell(lines[0], "sample2"), QStringLiteral("1"));
        QCOMPARE(cell(lines[1], "sample2"), QStringLiteral("0"));
    }

    // The bases part once a line discount is there: before discounts 9% of
    // 1,000,000, after them 9% of 900,000.
    void tax_bases_part_with_a_discount()
    {
        for (int mabna : {0, 1}) {
            rows lines{line(QStringLiteral("T"), 1000000, QStringLiteral("1"), 100000)};
            rows adds{addition(QStringLiteral("vat"), 0, 1, QStringLiteral("9"), 1, mabna)};
            run(sales_variant::invoice, lines, adds);
            QCOMPARE(cell(adds[0], "amount"), mabna == 0 ? QStringLiteral("90000") : QStringLiteral("81000"));
        }
    }

    // A document discount of 1,000 spread by the lines' amounts; the first
    // line takes what the rounding leaves.
    void discount_spread_data()
    {
        QTest::addColumn<QList<qint64>>("amounts");
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("100, 100, 101") << QList<qint64>{100, 100, 101} << QStringList{"332", "332", "336"};
        // Each share is 333.33, rounded to 333; the first line takes 1000 - 333 - 333 = 334.
        QTest::newRow("1, 1, 1") << QList<qint64>{1, 1, 1} << QStringList{"334", "333", "333"};
        // With a total of 0 there is no proportion to divide by, yet the whole discount must still
        // land somewhere.
        QTest::newRow("lines of 0: all on the first") << QList<qint64>{0, 0} << QStringList{"1000", "0"};
    }

    void discount_spread()
    {
        QFETCH(QList<qint64>, amounts);
        QFETCH(QStringList, shares);
        rows lines;
        for (qint64 a : amounts)
            lines.push_back(line(QStringLiteral("X"), a));
        // The discount is a deduction and so stands negative in its row, but the shares in sample1
        // are positive.
        rows adds{addition(QStringLiteral("off"), -1000, 0, QStringLiteral("0"), 0, 0, 0, 1)};
        run(sales_variant::invoice, lines, adds);
        for (int i = 0; i < shares.size(); ++i)
            QCOMPARE(cell(lines[size_t(i)], "sample1"), shares[i]);
    }

    // Nothing on the document: the quantity shows 0.0, the rest empty and red.
    void empty_grids()
    {
        rows lines, adds;
        const trade_totals t = run(sales_variant::invoice, lines, adds);
        QCOMPARE(t.quantity, QStringLiteral("0.0"));
        QCOMPARE(t.amount, QString());
        QCOMPARE(t.takhfif, QString());
        QCOMPARE(t.sayer, QString());
        QCOMPARE(t.final_amount, QString());
        QVERIFY(t.sayer_red);
        QVERIFY(t.final_red);
    }

    // A percentage discount flagged for the spread: the first run spreads
    // what was loaded (nothing), the second what the first worked out.
    void second_run_feeds_on_the_first()
    {
        rows lines{line(QStringLiteral("X"), 1000)};
        rows adds{addition(QStringLiteral("off"), 0, 0, QStringLiteral("10"), 0, 1, 1, 1)};
        run(sales_variant::invoice, lines, adds);
        QCOMPARE(cell(adds[0], "amount"), QStringLiteral("-100"));
        // The spread uses the amount the row held on entry, which was 0, although the same run
        // then writes -100 there. Working out the percentage before the spread would fill this
        // cell a run too early.
        QCOMPARE(cell(lines[0], "sample1"), QString());
        const trade_totals t = run(sales_variant::invoice, lines, adds);
        QCOMPARE(cell(lines[0], "sample1"), QStringLiteral("100"));
        // 1000 - 100: the share in sample1 is not taken off on top of the addition, and the 10% is
        // not worked out again on a line already lowered by it.
        QCOMPARE(t.final_amount, QStringLiteral("900"));
    }

    // A fixed deduction stored positive is shown negative and lowers the total.
    void fixed_deduction_turns_negative()
    {
        rows lines{line(QStringLiteral("X"), 2000)};
        // The sign follows no_add and is not simply flipped: the deductions of -1000 and -20 in
        // the other tests come in negative and stay so, which lets a row go through repeated runs.
        rows adds{addition(QStringLiteral("fee"), 500, 0)};
        const trade_totals t = run(sales_variant::invoice, lines, adds);
        QCOMPARE(cell(adds[0], "amount"), QStringLiteral("-500"));
        QCOMPARE(t.final_amount, QStringLiteral("1,500"));
        QVERIFY(t.sayer_red);
    }

    // The pro-forma: a 10% deduction on the lines less their discounts,
    // and a tax row of 58.5 shown 58 whose unrounded sum 88.5 shows 88.
    void proforma_sums_unrounded()
    {
        rows lines{line(QStringLiteral("X"), 1000, QStringLiteral("1"), 100)};
        // The percentage is taken of 1000 - 100 = 900, giving -90; on the full amount it would be
        // -100.
        rows adds{addition(QStringLiteral("off"), 0, 0, QStringLiteral("10"))};
        run(sales_variant::proforma, lines, adds);
        QCOMPARE(cell(adds[0], "amount"), QStringLiteral("-90"));

        rows taxed{line(QStringLiteral("T"), 600), line(QStringLiteral("E"), 400)};
        // The tax base takes in the addition but not the deduction: 9% of 600 + 50 is 58.5,
        // whereas 9% of 630 would be 56.7. The sum is 50 - 20 + 58.5 = 88.5, shown as 88.
        rows more{addition(QStringLiteral("plus"), 50, 1), addition(QStringLiteral("minus"), -20, 0),
                  addition(QStringLiteral("vat"), 0, 1, QStringLiteral("9"), 1, 0)};
        const trade_totals t = run(sales_variant::proforma, taxed, more);
        QCOMPARE(cell(more[2], "amount"), QStringLiteral("58"));
        QCOMPARE(t.sayer, QStringLiteral("88"));
        // Asked with contains() because the pro-forma must not write the mark at all; an empty
        // cell would read the same through cell().
        QVERIFY(!taxed[0].contains(QStringLiteral("sample2")));
        // The invoice sums the rounded amounts: 50 - 20 + 58.
        rows again{addition(QStringLiteral("plus"), 50, 1), addition(QStringLiteral("minus"), -20, 0),
                   addition(QStringLiteral("vat"), 0, 1, QStringLiteral("9"), 1, 0)};
        // The additions are built afresh because the pro-forma run has already written its results
        // into the earlier ones. The invoice reaches the same 88 by another way, from the rounded
        // 58.
        QCOMPARE(run(sales_variant::invoice, taxed, again).sayer, QStringLiteral("88"));
    }

    // The company discount from the rules; the customer request keeps it
    // apart and draws no colour.
    void company_discount_and_customer_request()
    {
        // The rule for D gives 10% of the full 5000, which is 500; taken after the line's own
        // discount it would be 490. Both then come off: 5000 - 100 - 500 = 4,400.
        rows lines{line(QStringLiteral("D"), 5000, QStringLiteral("2"), 100)};
        rows none;
        trade_totals t = run(sales_variant::customer_request, lines, none);
        QCOMPARE(cell(lines[0], "takhfif_s"), QStringLiteral("500"));
        QCOMPARE(t.takhfif, QStringLiteral("100"));
        QCOMPARE(t.takhfif_s, QStringLiteral("500"));
        QCOMPARE(t.final_amount, QStringLiteral("4,400"));
        QVERIFY(!t.coloured);
        QCOMPARE(t.quantity, QStringLiteral("2.0"));
        // The return has no company discount.
        rows back{line(QStringLiteral("D"), 5000)};
        // Part D still has its rule here, so the empty cell comes from the variant and not from a
        // missing rule.
        t = run(sales_variant::sales_return, back, none);
        QCOMPARE(cell(back[0], "takhfif_s"), QString());
        QCOMPARE(t.final_amount, QStringLiteral("5,000"));
    }

    // The purchase: a tax definition's percentage of the taxable lines, a
    // deduction's of all lines, a row ticked off keeps its amount, a code
    // without a definition counts nowhere.
    void purchase_recalculation()
    {
        rows lines{line(QStringLiteral("T"), 600), line(QStringLiteral("E"), 400)};
        // The row's own arzesh stays 0, so it is the definition behind the code V that makes this
        // a tax: 9% of the taxable 600 is 54. The deduction under O takes 10% of all 1000.
        auto vat = addition(QStringLiteral("V"), 0, 1, QStringLiteral("9"));
        auto off = addition(QStringLiteral("O"), 0, 0, QStringLiteral("10"));
        auto kept = addition(QStringLiteral("V"), 200, 1, QStringLiteral("5"));
        // With tik at -1 the 200 stands; worked out again, 5% of 600 would make it 30.
        kept.insert(QStringLiteral("tik"), -1);
        auto unknown = addition(QStringLiteral("U"), 70, 1);
        rows adds{vat, off, kept, unknown};
        // The item facts and the definitions are read beforehand and passed in, since
        // purchase_recalc takes no connection. The facts are read for these lines, so a line with
        // a new part needs them read again.
        const item_facts facts = read_item_facts(*conn_, 1, lines);
        const trade_totals t = purchase_recalc(facts, lines, adds, read_addition_definitions(*conn_, 1));
        QCOMPARE(cell(adds[0], "amount"), QStringLiteral("54"));
        QCOMPARE(cell(adds[1], "amount"), QStringLiteral("-100"));
        QCOMPARE(cell(adds[2], "amount"), QStringLiteral("200"));
        // The kept 200 still counts as tax: 54 + 200 = 254.
        QCOMPARE(t.tax, QStringLiteral("254"));
        QCOMPARE(t.sayer, QStringLiteral("-100"));
        QVERIFY(t.sayer_red);
        // 1000 + 254 - 100 = 1,154. The 70 of the unknown code U is left out; counted, it would
        // make 1,224.
        QCOMPARE(t.final_amount, QStringLiteral("1,154"));
        QCOMPARE(cell(lines[0], "sample2"), QStringLiteral("1"));
    }

    // A typed cell works its line out; the quantity is rewritten under
    // "#########.##" whatever changed (0 shows empty, 0.5 as .5).
    void edits_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("carton");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("edited");
        QTest::addColumn<QString>("want_quantity");
        QTest::addColumn<QString>("want_fee");
        QTest::addColumn<QString>("want_amount");
        // The table column is an int, so the cell kinds are cast here and cast back when edits()
        // calls edit_line.
        const int q = int(line_cell::quantity), c = int(line_cell::carton), f = int(line_cell::fee),
                  a = int(line_cell::amount);
        // An empty stored price is the cue for the lookup: 12500 comes from item P, and 3 * 12500
        // = 37500.
        QTest::newRow("quantity 3 at price 0 looks the price up") << "P" << "3" << "" << "0" << "" << false << q
                                                                  << "3" << "12500" << "37500";
        QTest::newRow("a price on the line stays") << "P" << "3" << "" << "9000" << "" << false << q << "3" << "9000"
                                                   << "27000";
        // Locked means the typed price gives way: 9000 is replaced by the list price even though
        // the line has one.
        QTest::newRow("a locked price is looked up again") << "P" << "3" << "" << "9000" << "" << true << q << "3"
                                                           << "12500" << "37500";
        // 2 * 12 = 24 replaces the quantity of 1, and the amount follows as 24 * 100. The blank
        // before 24 belongs to the expected text, which is compared exactly.
        QTest::newRow("2 cartons of 12") << "C" << "1" << "2" << "100" << "" << false << c << " 24" << "100" << "2400";
        // A factor of 0 must not turn the quantity into 2 * 0; the line keeps its 1 and its
        // amount.
        QTest::newRow("cartons of an item without a factor") << "Z" << "1" << "2" << "100" << "100" << false << c
                                                             << "1" << "100" << "100";
        QTest::newRow("cartons of an unknown item") << "NONE" << "1" << "2" << "100" << "100" << false << c << "1"
                                                    << "100" << "100";
        // An edited amount works backwards to the price, rounded to two places. The typed 100000
        // stays and is not recomputed as 3 * 33333.33 = 99999.99.
        QTest::newRow("100000 over 3") << "X" << "3" << "" << "" << "100000" << false << a << "3" << "33333.33"
                                       << "100000";
        // There is nothing to divide by, so the price of 7 stays as it was.
        QTest::newRow("amount with quantity 0") << "X" << "0" << "" << "7" << "100000" << false << a << "" << "7"
                                                << "100000";
        // The product, 2,000,000,000,000, is over the limit. The amount is emptied rather than
        // left at the old 5, which would no longer fit the line.
        QTest::newRow("beyond the largest amount") << "X" << "1000000" << "" << "2000000" << "5" << false << f
                                                   << "1000000" << "2000000" << "";
        // Halves go to the even neighbour: 0.5 * 5 = 2.5 gives 2, while 0.5 * 7 = 3.5 in the next
        // row gives 4. Rounding halves up would pass that row but not this one.
        QTest::newRow("2.5 rounds to 2") << "X" << "0.5" << "" << "5" << "" << false << f << ".5" << "5" << "2";
        QTest::newRow("3.5 rounds to 4") << "X" << "0.5" << "" << "7" << "" << false << f << ".5" << "7" << "4";
    }

    void edits()
    {
        QFETCH(QString, part);
        QFETCH(QString, quantity);
        QFETCH(QString, carton);
        QFETCH(QString, fee);
        QFETCH(QString, amount);
        QFETCH(bool, locked);
        QFETCH(int, edited);
        kit::field_row l{{QStringLiteral("part"), part}, {QStringLiteral("quantity"), quantity},
                         {QStringLiteral("carton"), carton}, {QStringLiteral("fee"), fee},
                         {QStringLiteral("amount"), amount}};
        line_edit_context c;
        c.company = 1;
        c.header.date = QStringLiteral("1403/05/10");
        c.locked_fee = locked;
        // The row is edited in place; the cell kind tells which value was typed and so which of
        // the others are worked out from it.
        edit_line(*conn_, c, l, line_cell(edited));
        QTEST(cell(l, "quantity"), "want_quantity");
        QTEST(cell(l, "fee"), "want_fee");
        QTEST(cell(l, "amount"), "want_amount");
    }

    // A discount typed as a percentage, the sign before or after.
    void percent_discounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The second argument of discount_cell is the amount the percentage is taken of: 10% of
        // 250000 is 25000. Without a sign the number is the discount itself, as with 1200 below.
        QTest::newRow("%10") << "%10" << "25000";
        QTest::newRow("10%") << "10%" << "25000";
        QTest::newRow("plain") << "1200" << "1200";
        QTest::newRow("0") << "0" << "";
        // A sign with no number counts as no discount and shows empty, like 0, not as an error.
        QTest::newRow("the sign alone") << "%" << "";
        QTest::newRow("letters") << "ab" << "";
    }

    void percent_discounts()
    {
        QFETCH(QString, typed);
        QTEST(discount_cell(typed, 250000), "shown");
    }

    // The keys each column takes.
    void key_filters()
    {
        QVERIFY(key_allowed(line_cell::quantity, u'7'));
        QVERIFY(key_allowed(line_cell::fee, u','));
        QVERIFY(!key_allowed(line_cell::amount, u'a'));
        QVERIFY(!key_allowed(line_cell::quantity, u'%'));
        // The percent sign is let through for a discount, which may be typed as a percentage, but
        // refused for a quantity.
        QVERIFY(key_allowed(line_cell::takhfif, u'%'));
        QVERIFY(!key_allowed(line_cell::takhfif_s, u'x'));
        QVERIFY(key_allowed(line_cell::other, u'x'));
    }

    // A cell read as its leading number.
    void cell_numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("blanks first") << "  12.5" << "12.5";
        // The comma is skipped and does not end the number; otherwise a grouped amount would be
        // read as 1.
        QTest::newRow("grouped") << "1,500" << "1500";
        QTest::newRow("text after") << "30kg" << "30";
        // Text with no leading number reads as 0, the same as an empty cell, so a caller cannot
        // tell the two apart from the result.
        QTest::newRow("none") << "abc" << "0";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("negative") << "-7" << "-7";
    }

    void cell_numbers()
    {
        QFETCH(QString, text);
        QTEST(cell_number(text).to_string(), "number");
    }
};

KAVON_DB_TEST_MAIN(tst_trade_lines)
#include "tst_trade_lines.moc"
