#include <QTest>
#include <limits>

#include "database/amount_range.h"
#include "database/db_error.h"
#include "services/data/decimal.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_data_decimal : public QObject {
    Q_OBJECT

    static decimal d(const char* text)
    {
        const auto value = decimal::parse(QString::fromLatin1(text));
        if (!value)
            qFatal("not a decimal: %s", text);
        return *value;
    }

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer") << "42" << true << "42";
        QTest::newRow("two places") << "2.50" << true << "2.50";
        QTest::newRow("negative") << "-0.05" << true << "-0.05";
        QTest::newRow("blanks around") << "  7.5 " << true << "7.5";
        QTest::newRow("leading point") << ".5" << true << "0.5";
        QTest::newRow("exponent") << "1.5e+3" << true << "1500";
        QTest::newRow("negative exponent") << "25e-2" << true << "0.25";
        QTest::newRow("engine's large real") << "1.0e+20" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("beyond qint64") << "99999999999999999999" << false << "";
        QTest::newRow("smallest qint64") << "-9223372036854775808" << true << "-9223372036854775808";
        QTest::newRow("below qint64") << "-9223372036854775809" << false << "";
        QTest::newRow("largest qint64") << "9223372036854775807" << true << "9223372036854775807";
        QTest::newRow("positive twin of the smallest") << "9223372036854775808" << false << "";
        QTest::newRow("sign only") << "-" << false << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        const auto value = decimal::parse(text);
        QCOMPARE(value.has_value(), ok);
        if (ok)
            QCOMPARE(value->to_string(), shown);
    }

    void compares_across_scales()
    {
        QVERIFY(d("2.5") == d("2.50"));
        QVERIFY(d("2.49") < d("2.5"));
        QVERIFY(d("-1") < d("0"));
        QVERIFY(d("99999999999") > d("1234567.89"));
        QVERIFY(decimal() == d("0.00"));
    }

    void from_variant_is_exact()
    {
        QCOMPARE(decimal::from_variant(QVariant())->to_string(), QStringLiteral("0"));
        QCOMPARE(decimal::from_variant(QVariant(qlonglong(std::numeric_limits<qint64>::max())))->units(),
                 std::numeric_limits<qint64>::max());
        QCOMPARE(decimal::from_variant(QVariant(QStringLiteral("12.75")))->to_string(), QStringLiteral("12.75"));
        // A value an engine kept as a binary real comes back as written.
        QCOMPARE(decimal::from_variant(QVariant(0.1))->to_string(), QStringLiteral("0.1"));
        QVERIFY(!decimal::from_variant(QVariant(QStringLiteral("abc"))).has_value());
    }

    void half_even_data()
    {
        QTest::addColumn<qlonglong>("numerator");
        QTest::addColumn<qlonglong>("denominator");
        QTest::addColumn<qlonglong>("rounded");
        QTest::newRow("0.5 to 0") << 1LL << 2LL << 0LL;
        QTest::newRow("1.5 to 2") << 3LL << 2LL << 2LL;
        QTest::newRow("2.5 to 2") << 5LL << 2LL << 2LL;
        QTest::newRow("0.75 up") << 3LL << 4LL << 1LL;
        QTest::newRow("0.25 down") << 1LL << 4LL << 0LL;
        QTest::newRow("-0.5 to 0") << -1LL << 2LL << 0LL;
        QTest::newRow("-1.5 to -2") << -3LL << 2LL << -2LL;
        QTest::newRow("-2.5 to -2") << -5LL << 2LL << -2LL;
        QTest::newRow("negative denominator") << 3LL << -2LL << -2LL;
        QTest::newRow("exact") << 10LL << 5LL << 2LL;
    }
    void half_even()
    {
        QFETCH(qlonglong, numerator);
        QFETCH(qlonglong, denominator);
        QFETCH(qlonglong, rounded);
        QCOMPARE(divide_half_even(numerator, denominator), std::optional<qint64>(rounded));
    }

    void products_round_half_even()
    {
        QCOMPARE(percent_half_even(1000, d("2.5")), std::optional<qint64>(25));
        QCOMPARE(percent_half_even(20, d("2.5")), std::optional<qint64>(0));
        QCOMPARE(percent_half_even(60, d("2.5")), std::optional<qint64>(2));
        QCOMPARE(multiply_half_even(d("3"), d("2.5")), std::optional<qint64>(8));
        QCOMPARE(multiply_half_even(d("1"), d("2.5")), std::optional<qint64>(2));
        QCOMPARE(multiply_half_even(d("0.5"), d("0.5")), std::optional<qint64>(0));
        // Large amounts keep every digit.
        QCOMPARE(percent_half_even(999999999999LL, d("99.99")), std::optional<qint64>(999899999999LL));
    }

    void refuses_what_does_not_fit()
    {
        QVERIFY(!divide_half_even(1, 0).has_value());
        QVERIFY(!multiply_half_even(decimal::from_integer(std::numeric_limits<qint64>::max()), d("2")).has_value());
    }

    // A stored amount read as a whole number digit for digit, as the
    // engines hand it over (a whole number, decimal text, a double); none
    // of it through a double. -1: refused.
    void whole_amounts_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("null") << QVariant() << 0LL;
        QTest::newRow("widest box amount") << QVariant(999999999999999999LL) << 999999999999999999LL;
        QTest::newRow("widest bigint") << QVariant(std::numeric_limits<qint64>::max()) << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest bigint") << QVariant(std::numeric_limits<qint64>::min()) << std::numeric_limits<qint64>::min();
        QTest::newRow("unsigned as read") << QVariant(999999999999999999ULL) << 999999999999999999LL;
        QTest::newRow("past the range, unsigned") << QVariant(9223372036854775808ULL) << -1LL;
        QTest::newRow("decimal text") << QVariant(QStringLiteral("999999999999999999")) << 999999999999999999LL;
        QTest::newRow("widest with zero fraction") << QVariant(QStringLiteral("999999999999999999.0000")) << 999999999999999999LL;
        QTest::newRow("widest and a half, away") << QVariant(QStringLiteral("999999999999999998.50")) << 999999999999999999LL;
        QTest::newRow("less than a half") << QVariant(QStringLiteral("-12.49")) << -12LL;
        QTest::newRow("a half below zero, away") << QVariant(QStringLiteral("-12.5")) << -13LL;
        QTest::newRow("widest supplement") << QVariant(9999999999999.99) << 10000000000000LL;
        QTest::newRow("past the range, text") << QVariant(QStringLiteral("9223372036854775808")) << -1LL;
        QTest::newRow("widest bigint and a half") << QVariant(QStringLiteral("9223372036854775807.5")) << -1LL;
        QTest::newRow("a point alone") << QVariant(QStringLiteral(".")) << -1LL;
        QTest::newRow("no number") << QVariant(QStringLiteral("12a")) << -1LL;
    }
    void whole_amounts()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, whole);
        const std::optional<qint64> read = whole_amount(stored);
        QCOMPARE(read.value_or(-1), whole);
        if (whole == -1) {
            try {
                checked_amount(stored, QStringLiteral("test"));
                QFAIL("a value no amount holds was read");
            } catch (const db_error& e) {
                QCOMPARE(e.number(), amount_range_error);
            }
        }
    }

    // Sums computed wide come back only within an amount's range.
    void wide_figures()
    {
        const __int128 widest = std::numeric_limits<qint64>::max();
        QCOMPARE(amount_in_range(widest), std::optional<qint64>(std::numeric_limits<qint64>::max()));
        QVERIFY(!amount_in_range(widest + 1).has_value());
        QVERIFY(!amount_in_range(__int128(std::numeric_limits<qint64>::min()) - 1).has_value());
        QCOMPARE(checked_amount(__int128(999999999999999999LL) * 40 / 100, QStringLiteral("test")), 399999999999999999LL);
        QCOMPARE(stored_number(QStringLiteral("999999999999999999.00")), QVariant(999999999999999999LL));
        QCOMPARE(stored_number(QStringLiteral("12.50")), QVariant(12.5));
    }
};

KAVON_GUILESS_TEST_MAIN(tst_data_decimal)
#include "tst_data_decimal.moc"
