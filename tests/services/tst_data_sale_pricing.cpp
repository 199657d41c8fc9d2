/*
 * Checks sale_discount and sale_unit_price against a fresh test database whose rows are written
 * once, before the first case runs. Each item code carries its own scenario, so rows for one code
 * do not disturb another, and the cases themselves only read. Two table-driven tests ask as
 * company 1 with varying agent, customer, item, quantity and date; a last test asks as company 2
 * for rows that company 1 must not get. Discounts are compared as whole amounts rounded half to
 * even, prices as exact decimals.
 */
#include <QApplication>
#include <QTest>

#include "database/connection.h"
#include "services/data/sale_pricing.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// One row of the discount rules or the price list; unset bands stay open.
struct rule {
    // Rows are built with designated initializers, which must follow the declaration order below;
    // moving a field breaks the calls that name it.
    QString part;
    QString person{};      // customer; blank = any
    QString person_sale{}; // agent; blank = any
    // Discount per unit in sale_takhfif, but the listed unit price itself in sale_price.
    QString fee = QStringLiteral("0");
    // Percentage of the sale amount. Like the money band, it is written for discount rules only;
    // add_price leaves it out.
    QVariant darsad = QStringLiteral("0");
    // Both bounds are inclusive. In a discount rule an upper bound of 0 means no limit; in a price
    // row it admits quantity 0 but not 5.
    QString quantity1 = QStringLiteral("0"), quantity2 = QStringLiteral("0");
    QString money1 = QStringLiteral("0"), money2 = QStringLiteral("0");
    // An unset date is blanks between the slashes, ten characters like a written date, not an
    // empty string.
    QString date1 = QStringLiteral("    /  /  "), date2 = QStringLiteral("    /  /  ");
    // Ranks rows that match equally well, newest first; serial then breaks a tie. It is separate
    // from the date1 to date2 band, which decides whether a row applies.
    QString date = QStringLiteral("1403/01/01");
    qint64 serial = 1;
    // A row with 1 here is void and is passed over by both lookups.
    int batel = 0;
    int company = 1;
};

// The parse result is dereferenced unchecked, so pass only literals that are valid numbers.
decimal dec(const char* text) { return *decimal::parse(QString::fromLatin1(text)); }

} // namespace

// Qt Test runs initTestCase first and pairs each test slot with the slot of the same name ending
// in _data. The connection opened there is shared by the tests that follow.
class tst_data_sale_pricing : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    void add_discount(const rule& r)
    {
        conn->exec(QStringLiteral("INSERT INTO sale_takhfif (part, person, person_sale, fee, darsad, quantity1, quantity2, "
                                  "money1, money2, date1, date2, date, serial, batel, company) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {r.part, r.person, r.person_sale, r.fee, r.darsad, r.quantity1, r.quantity2, r.money1, r.money2,
                    r.date1, r.date2, r.date, r.serial, r.batel, r.company});
    }

    // Price rows hold a date only inside a written band; a row left without
    // one gets the whole year 1403.
    void add_price(rule r)
    {
        // Only a row with both bounds blank is filled in; a band given on one side is stored as it
        // is. 1403 is a leap year, so 12/30 is its last day. The rule is taken by value, so the
        // caller's copy stays unchanged.
        if (r.date1 == QLatin1String("    /  /  ") && r.date2 == QLatin1String("    /  /  ")) {
            r.date1 = QStringLiteral("1403/01/01");
            r.date2 = QStringLiteral("1403/12/30");
        }
        conn->exec(QStringLiteral("INSERT INTO sale_price (part, person, person_sale, fee, quantity1, quantity2, "
                                  "date1, date2, date, serial, batel, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {r.part, r.person, r.person_sale, r.fee, r.quantity1, r.quantity2, r.date1, r.date2, r.date,
                    r.serial, r.batel, r.company});
    }

    // Stores the item's own price, which sale_unit_price falls back on when no price row fits or
    // the listed price is 0.
    void add_item(const QString& number, qint64 price, int company = 1)
    {
        conn->exec(QStringLiteral("INSERT INTO stock_part (number, name, price, company, gardesh) VALUES (?, ?, ?, ?, 1)"),
                   {number, number, price, company});
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {"sale_takhfif", "sale_price", "stock_part"});

        // P1: one rule open on every side, a percentage.
        add_discount({.part = "P1", .darsad = "2.5"});
        // P2: a customer's own rule beside the general one.
        add_discount({.part = "P2", .fee = "10", .serial = 1});
        // Dated a year before the general rule, so it can win only by naming the customer: three
        // units give 3 x 20 = 60, where the newer general rule would give 30.
        add_discount({.part = "P2", .person = "C1", .fee = "20", .date = "1402/01/01", .serial = 2});
        // P3: an agent's own rule beside the general one.
        add_discount({.part = "P3", .darsad = "5", .serial = 1});
        // Also older than its general rule: for S1, 10% of 1000 gives 100 instead of 50.
        add_discount({.part = "P3", .person_sale = "S1", .darsad = "10", .date = "1402/01/01", .serial = 2});
        // P4: quantity bands, the upper one open.
        add_discount({.part = "P4", .fee = "1", .quantity1 = "1", .quantity2 = "10"});
        // The upper bound stays 0, so the band has no end. Quantity 10.5 lies above the first band
        // and below this one and gets no discount.
        add_discount({.part = "P4", .fee = "2", .quantity1 = "11", .serial = 2});
        // P5: an amount band.
        add_discount({.part = "P5", .darsad = "10", .money2 = "500"});
        // P6: a dated rule beside an older open one.
        add_discount({.part = "P6", .fee = "3", .date1 = "1403/01/01", .date2 = "1403/06/31", .date = "1403/02/01"});
        // While the dated rule applies, its newer date outranks this one despite the lower serial:
        // 2 x 3 = 6. From 1403/07/01 only this rule is left: 2 x 1 = 2.
        add_discount({.part = "P6", .fee = "1", .date = "1402/01/01", .serial = 2});
        // P7: only a void rule and another company's rule.
        add_discount({.part = "P7", .fee = "100", .batel = 1});
        // Company 2 does get this rule; the last test relies on it.
        add_discount({.part = "P7", .fee = "100", .company = 2});
        // P8: no unit discount at all: the percentage applies.
        add_discount({.part = "P8", .darsad = "10"});
        // A null fee must count like 0 and let the percentage through. That is taken from the
        // amount and not multiplied by quantity: 3 units with amount 1000 give 100.
        conn->exec(QStringLiteral("UPDATE sale_takhfif SET fee = NULL WHERE part = 'P8'"));
        // P9: a fractional unit discount.
        add_discount({.part = "P9", .fee = "2.5"});
        // P10: same customer and agent: the newest rule, then the last entered.
        add_discount({.part = "P10", .fee = "1", .date = "1403/01/01", .serial = 5});
        // Wins over serial 5 because date is compared before serial. It is dated after the day the
        // case asks about, 1403/03/03, so a rule's own date ranks it but does not keep it out.
        add_discount({.part = "P10", .fee = "2", .date = "1403/05/01", .serial = 3});
        add_discount({.part = "P11", .fee = "1", .date = "1403/05/01", .serial = 3});
        // Same date as the row above, so the higher serial decides: 4, not 1.
        add_discount({.part = "P11", .fee = "4", .date = "1403/05/01", .serial = 4});

        // Price list.
        add_item("Q1", 50);
        add_price({.part = "Q1", .person = "C1", .fee = "100", .quantity2 = "100"});
        // A blank customer here does not stand in for a named one: customer D gets the item's
        // price of 50, not 80.
        add_price({.part = "Q1", .fee = "80", .quantity2 = "100", .serial = 2});
        add_item("Q2", 40);
        add_price({.part = "Q2", .fee = "70"});   // both quantity bounds 0
        // Q3 has no stock_part row, so outside this band there is nothing to fall back on and the
        // price is 0.
        add_price({.part = "Q3", .fee = "30", .quantity2 = "100", .date1 = "1403/01/01", .date2 = "1403/06/31"});
        add_price({.part = "Q4", .fee = "12.75", .quantity2 = "100"});
        add_price({.part = "Q5", .person_sale = "S1", .fee = "11", .quantity2 = "100"});
        add_price({.part = "Q5", .person_sale = "S2", .fee = "22", .quantity2 = "100", .serial = 2});
        // The item belongs to company 1 only, so the 98 expected for company 2 can come only from
        // its price row.
        add_item("Q6", 60);
        add_price({.part = "Q6", .fee = "99", .quantity2 = "100", .batel = 1});
        add_price({.part = "Q6", .fee = "98", .quantity2 = "100", .company = 2});
        add_item("Q7", 65);
        add_price({.part = "Q7", .fee = "0", .quantity2 = "100"});
    }

    void discounts_data()
    {
        // Column names and types must match the QFETCH lines in discounts(), hence the LL suffix
        // on the numbers.
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<qlonglong>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qlonglong>("discount");

        QTest::newRow("open rule, 2.5% of 1000") << "" << "C9" << "P1" << "1" << 1000LL << "1403/03/03" << 25LL;
        QTest::newRow("2.5% of 20: half to even 0") << "S9" << "C9" << "P1" << "1" << 20LL << "1403/03/03" << 0LL;
        QTest::newRow("2.5% of 60: half to even 2") << "" << "" << "P1" << "1" << 60LL << "1403/03/03" << 2LL;
        QTest::newRow("2.5% of 30 rounds up") << "" << "" << "P1" << "1" << 30LL << "1403/03/03" << 1LL;
        // The amount alone would give 25; a quantity below zero cancels the discount.
        QTest::newRow("negative quantity") << "" << "" << "P1" << "-1" << 1000LL << "1403/03/03" << 0LL;
        QTest::newRow("customer's own rule") << "" << "C1" << "P2" << "3" << 0LL << "1403/03/03" << 60LL;
        QTest::newRow("customer code with trailing blank") << "" << "C1 " << "P2" << "3" << 0LL << "1403/03/03" << 60LL;
        QTest::newRow("other customer: general rule") << "" << "C2" << "P2" << "3" << 0LL << "1403/03/03" << 30LL;
        QTest::newRow("no customer: general rule") << "" << "" << "P2" << "3" << 0LL << "1403/03/03" << 30LL;
        QTest::newRow("agent's own rule") << "S1" << "" << "P3" << "1" << 1000LL << "1403/03/03" << 100LL;
        QTest::newRow("other agent: general rule") << "S2" << "" << "P3" << "1" << 1000LL << "1403/03/03" << 50LL;
        QTest::newRow("lower quantity band") << "" << "" << "P4" << "5" << 0LL << "1403/03/03" << 5LL;
        QTest::newRow("band edge is inside") << "" << "" << "P4" << "10" << 0LL << "1403/03/03" << 10LL;
        QTest::newRow("between bands") << "" << "" << "P4" << "10.5" << 0LL << "1403/03/03" << 0LL;
        QTest::newRow("open upper band") << "" << "" << "P4" << "1000000" << 0LL << "1403/03/03" << 2000000LL;
        QTest::newRow("inside amount band") << "" << "" << "P5" << "1" << 400LL << "1403/03/03" << 40LL;
        QTest::newRow("amount band edge") << "" << "" << "P5" << "1" << 500LL << "1403/03/03" << 50LL;
        QTest::newRow("beyond amount band") << "" << "" << "P5" << "1" << 600LL << "1403/03/03" << 0LL;
        QTest::newRow("inside date band") << "" << "" << "P6" << "2" << 0LL << "1403/03/01" << 6LL;
        QTest::newRow("date band end is inside") << "" << "" << "P6" << "2" << 0LL << "1403/06/31" << 6LL;
        QTest::newRow("after date band: open rule") << "" << "" << "P6" << "2" << 0LL << "1403/07/01" << 2LL;
        QTest::newRow("void and foreign rules") << "" << "" << "P7" << "1" << 1000LL << "1403/03/03" << 0LL;
        QTest::newRow("null unit discount") << "" << "" << "P8" << "3" << 1000LL << "1403/03/03" << 100LL;
        QTest::newRow("2.5 per unit x 3: half to even 8") << "" << "" << "P9" << "3" << 0LL << "1403/03/03" << 8LL;
        QTest::newRow("2.5 per unit x 1: half to even 2") << "" << "" << "P9" << "1" << 0LL << "1403/03/03" << 2LL;
        // 0.3 x 2.5 = 0.75, rounded to 1; the quantity is not cut to whole units first.
        QTest::newRow("fractional quantity") << "" << "" << "P9" << "0.3" << 0LL << "1403/03/03" << 1LL;
        QTest::newRow("newest rule first") << "" << "" << "P10" << "1" << 0LL << "1403/03/03" << 2LL;
        QTest::newRow("then last entered") << "" << "" << "P11" << "1" << 0LL << "1403/03/03" << 4LL;
        QTest::newRow("no rule for the item") << "" << "" << "P99" << "1" << 1000LL << "1403/03/03" << 0LL;
    }
    void discounts()
    {
        QFETCH(QString, agent);
        QFETCH(QString, customer);
        QFETCH(QString, item);
        QFETCH(QString, quantity);
        QFETCH(qlonglong, amount);
        QFETCH(QString, date);
        QFETCH(qlonglong, discount);
        QCOMPARE(sale_discount(*conn, 1, agent, customer, item, *decimal::parse(quantity), amount, date), discount);
    }

    void unit_prices_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("price");

        QTest::newRow("customer's own price") << "" << "C1" << "Q1" << "5" << "1403/02/02" << "100";
        QTest::newRow("other customer: item's price") << "" << "D" << "Q1" << "5" << "1403/02/02" << "50";
        QTest::newRow("beyond the band: item's price") << "" << "C1" << "Q1" << "200" << "1403/02/02" << "50";
        QTest::newRow("quantity 0 is not checked") << "" << "C1" << "Q1" << "0" << "1403/02/02" << "100";
        QTest::newRow("upper bound 0 holds no quantity") << "" << "" << "Q2" << "5" << "1403/02/02" << "40";
        QTest::newRow("upper bound 0 holds quantity 0") << "" << "" << "Q2" << "0" << "1403/02/02" << "70";
        QTest::newRow("inside date band") << "" << "" << "Q3" << "1" << "1403/02/02" << "30";
        QTest::newRow("outside date band, no item") << "" << "" << "Q3" << "1" << "1403/08/01" << "0";
        // With a blank date the band is skipped, so the row still answers.
        QTest::newRow("blank date is not checked") << "" << "" << "Q3" << "1" << "    /  /  " << "30";
        QTest::newRow("fractional price stays exact") << "" << "" << "Q4" << "1" << "1403/02/02" << "12.75";
        QTest::newRow("agent's own price") << "S2" << "" << "Q5" << "1" << "1403/02/02" << "22";
        QTest::newRow("void and foreign rows") << "" << "" << "Q6" << "1" << "1403/02/02" << "60";
        QTest::newRow("listed price 0: item's price") << "" << "" << "Q7" << "1" << "1403/02/02" << "65";
        QTest::newRow("item nowhere") << "" << "" << "ZZ" << "1" << "1403/02/02" << "0";
    }
    void unit_prices()
    {
        QFETCH(QString, agent);
        QFETCH(QString, customer);
        QFETCH(QString, item);
        QFETCH(QString, quantity);
        QFETCH(QString, date);
        QFETCH(QString, price);
        const decimal got = sale_unit_price(*conn, 1, agent, customer, item, *decimal::parse(quantity), date);
        // Compared as decimals, not text; the text form is used only for the failure message.
        QVERIFY2(got == *decimal::parse(price), qPrintable(got.to_string()));
    }

    void another_company_sees_its_own_rules()
    {
        // 2 units x 100 = 200 from the P7 rule of company 2, with the percentage at 0 and no
        // amount.
        QCOMPARE(sale_discount(*conn, 2, QString(), QString(), QStringLiteral("P7"), dec("2"), 0, QStringLiteral("1403/01/01")),
                 200LL);
        // 1403/01/01 is the first day of the band add_price filled in, so this also needs the
        // lower bound to be inclusive.
        QVERIFY(sale_unit_price(*conn, 2, QString(), QString(), QStringLiteral("Q6"), dec("1"), QStringLiteral("1403/01/01"))
                == dec("98"));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here after it.
KAVON_DB_TEST_MAIN(tst_data_sale_pricing)
#include "tst_data_sale_pricing.moc"
