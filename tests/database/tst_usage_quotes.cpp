// The usage registry asked about a range of numbers on the engine under
// test: the first labelled place in order with a row quoting a number of
// the range names it, with its smallest such number; a kind without a text
// of its own reads the place's general text.
#include <QtTest>

#include "database/connection.h"
#include "database/store/usage_registry.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

class tst_usage_quotes : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("hasab_sanad_radif"), QStringLiteral("nagad_sanad"),
                                     QStringLiteral("stock_book_radif"), QStringLiteral("sale_book_radif"),
                                     QStringLiteral("sale_book"), QStringLiteral("gharar_sanad")});
        // Incoming letters: 3 by a contract, 7 and 9 by vouchers, 5 by a
        // return invoice line; a voucher of another company quotes 4, one
        // of another register 2.
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company, kavon, no_kavon) VALUES (1, 'G-1', 1, 3, 'وارده')"));
        for (const auto& [serial, company, number, word] :
             std::vector<std::tuple<int, int, int, QString>>{{11, 1, 9, QStringLiteral("وارده")},
                                                             {12, 1, 7, QStringLiteral("وارده")},
                                                             {13, 2, 4, QStringLiteral("وارده")},
                                                             {14, 1, 2, QStringLiteral("صادره")}})
            conn_->exec(QStringLiteral("INSERT INTO hasab_sanad_radif (serial, company, kavon, no_kavon) VALUES (?, ?, ?, ?)"),
                        {serial, company, number, word});
        conn_->exec(QStringLiteral("INSERT INTO sale_book_radif (serial, company, kavon, no_kavon, no_sanad, quantity, fee, amount)"
                                   " VALUES (21, 1, 5, 'وارده', 6, 1, 1, 1)"));
    }

    void first_quote_data()
    {
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");     // 0: no upper bound
        QTest::addColumn<QString>("named");   // "number label key"; empty: none
        QTest::newRow("open range: the first place wins") << qint64(1) << qint64(0) << "7 سند حسابداري 12";
        QTest::newRow("bounds count") << qint64(3) << qint64(3) << "3 قرارداد G-1";
        QTest::newRow("below the vouchers") << qint64(1) << qint64(6) << "5 فاکتور 21";
        QTest::newRow("another company, another register") << qint64(2) << qint64(2) << "";
        QTest::newRow("past the last") << qint64(10) << qint64(0) << "";
    }
    void first_quote()
    {
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        QFETCH(QString, named);
        const std::optional<usage_quote> q = usage_registry::domain(QStringLiteral("letter_in"))
                                                 .first_quote(*conn_, low, high ? std::optional<qint64>(high) : std::nullopt, 1);
        QCOMPARE(q ? QStringLiteral("%1 %2 %3").arg(q->number).arg(q->label, q->key) : QString(), named);
    }

    // A return line (a kind without a text) reads the trade's general text,
    // with no number after it.
    void other_kinds_read_the_general_text()
    {
        QCOMPARE(first_use(*conn_, QStringLiteral("letter_in"), 5, 1).value_or(QStringLiteral("none")),
                 QStringLiteral(" شماره رديف انديکاتور در اسناد خريد و فروش داراي گردش ميباشد ... "));
        QVERIFY(!first_use(*conn_, QStringLiteral("letter_out"), 5, 1));
        QVERIFY(!usage_registry::find(QStringLiteral("nothing")));
    }
};

KAVON_DB_TEST_MAIN(tst_usage_quotes)
#include "tst_usage_quotes.moc"
