// Sums of lines under the documents that count, keyed by a column of the
// line and one of its document, or of rows keyed by two of their columns:
// keys from a query of the same database or bound as one value, each
// counted once, compared trimmed.
#include <QTest>
#include <thread>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/keyed_line_sums.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

using key_list = std::vector<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(key_list)

class tst_keyed_line_sums : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    // The lines of counted sales documents of company 1, keyed by the
    // contract a line quotes and the document's party.
    store::document_lines sales() const
    {
        store::declared_query lines(*conn, QStringLiteral("sale_book_radif"));
        lines.equal(QStringLiteral("company"), 1).equal(QStringLiteral("no_sanad"), 1);
        store::declared_query documents(*conn, QStringLiteral("sale_book"));
        documents.equal(QStringLiteral("company"), 1).equal(QStringLiteral("no_sanad"), 1).equal(QStringLiteral("final"), 1);
        return {lines, documents,
                {{QStringLiteral("serial"), QStringLiteral("serial")}, {QStringLiteral("no_sanad"), QStringLiteral("no_sanad")}}};
    }

    static store::line_key quoted() { return {QStringLiteral("gharar"), QStringLiteral("person")}; }

    void sale(qint64 serial, const QString& person, const QString& number, const QVariant& quantity, qint64 amount,
              const test::row_values& head = {}, int kind = 1)
    {
        test::row_values document{{"person", person}, {"final", 1}};
        for (const auto& h : head)
            document.push_back(h);
        test::trade_rows::document(*conn, 1, kind, serial, document);
        test::trade_rows::line(*conn, 1, serial, 1, QStringLiteral("P1"), quantity, amount,
                               {{"no_sanad", kind}, {"gharar", number}});
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("gharar_sanad"),
                                    QStringLiteral("nagad_sanad")});
        // Contract A of party 10: 100 and 300 (its party stored with a
        // trailing blank); 1,000 under party 11, 5,000 not final, 90,000 a
        // purchase. Contract B of party 11: 20; 7 under party 10.
        sale(1, QStringLiteral("10"), QStringLiteral("A"), 1.5, 100);
        sale(2, QStringLiteral("11"), QStringLiteral("A"), 1, 1000);
        sale(3, QStringLiteral("10 "), QStringLiteral("A"), 2, 300);
        sale(4, QStringLiteral("10"), QStringLiteral("A"), 1, 5000, {{"final", 0}});
        sale(5, QStringLiteral("11"), QStringLiteral("B"), 0.25, 20);
        sale(6, QStringLiteral("10"), QStringLiteral("B"), 1, 7);
        sale(7, QStringLiteral("10"), QStringLiteral("A"), 1, 90000, {}, 2);
        // A number holding a quote and a backslash travels bound as it stands.
        sale(8, QStringLiteral("10"), QStringLiteral("Q\"\\1"), 1, 33);
        // So does one holding what a list of texts is written with.
        sale(9, QStringLiteral("10"), QStringLiteral("{x,'y'} NULL"), 1, 44);
        // Contract D's one line, under a document numbered far from the others.
        sale(1000, QStringLiteral("10"), QStringLiteral("D"), 1, 1);
        // Contract E's one line of 9, under a document stored twice, once
        // for party 10 and once for party 12: the line counts under each.
        sale(20, QStringLiteral("10"), QStringLiteral("E"), 1, 9);
        test::trade_rows::document(*conn, 1, 1, 20, {{"person", "12"}, {"final", 1}});
        // Treasury rows naming contract and party on the row itself: A of
        // party 10 400 and 5 (the party with a blank), 50 under party 11; B
        // of party 11 7; another company's row.
        using test::treasury_rows::document;
        document(*conn, 1, 1, 1, {{"gharar", "A"}, {"person", "10"}, {"money_res", 400}});
        document(*conn, 1, 1, 2, {{"gharar", "A"}, {"person", "10 "}, {"money_res", 5}});
        document(*conn, 1, 1, 3, {{"gharar", "A"}, {"person", "11"}, {"money_res", 50}});
        document(*conn, 1, 1, 4, {{"gharar", "B"}, {"person", "11"}, {"money_res", 7}});
        document(*conn, 2, 1, 5, {{"gharar", "A"}, {"person", "10"}, {"money_res", 1000}});
        for (const auto& [serial, number, person] :
             std::vector<std::tuple<int, QString, QString>>{{1, "A", "10"}, {2, "B", "11"}, {3, "C", "10"}})
            test::put_row(*conn, QStringLiteral("gharar_sanad"),
                          {{"serial", serial}, {"number", number}, {"person", person}, {"company", 1}});
    }

    void bound_keys_data()
    {
        QTest::addColumn<key_list>("keys");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<double>("quantity");
        QTest::newRow("a contract under its party") << key_list{{"A", "10"}} << qint64(400) << 3.5;
        QTest::newRow("two contracts") << key_list{{"A", "10"}, {"B", "11"}} << qint64(420) << 3.75;
        QTest::newRow("a key listed twice counts once") << key_list{{"A", "10"}, {"B", "11"}, {"A", "10"}} << qint64(420) << 3.75;
        QTest::newRow("another party's lines") << key_list{{"A", "11"}} << qint64(1000) << 1.0;
        QTest::newRow("keys given with blanks") << key_list{{" A ", "10 "}} << qint64(400) << 3.5;
        QTest::newRow("a number with a quote and a backslash") << key_list{{"Q\"\\1", "10"}} << qint64(33) << 1.0;
        QTest::newRow("a number with braces, a comma and apostrophes") << key_list{{"{x,'y'} NULL", "10"}} << qint64(44) << 1.0;
        QTest::newRow("a key no line quotes") << key_list{{"C", "10"}} << qint64(0) << 0.0;
        QTest::newRow("no key") << key_list{} << qint64(0) << 0.0;
    }

    void bound_keys()
    {
        QFETCH(key_list, keys);
        QFETCH(qint64, amount);
        QFETCH(double, quantity);
        const QVariant summed = store::keyed_line_sum(sales(), QStringLiteral("amount"), quoted(), keys);
        QCOMPARE(summed.typeId(), QMetaType::LongLong);
        QCOMPARE(summed.toLongLong(), amount);
        const QVariant decimals = store::keyed_line_sum(sales(), QStringLiteral("quantity"), quoted(), keys);
        QCOMPARE(decimals.typeId(), QMetaType::Double);
        QCOMPARE(decimals.toDouble(), quantity);
    }

    // Keys counted as often as they are listed: each listing's own sum.
    void keys_counted_as_listed_data()
    {
        QTest::addColumn<key_list>("keys");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("collected");
        QTest::newRow("each once") << key_list{{"A", "10"}, {"B", "11"}} << qint64(420) << qint64(412);
        QTest::newRow("a key listed twice") << key_list{{"A", "10"}, {"B", "11"}, {"A", "10"}} << qint64(820) << qint64(817);
        QTest::newRow("a document far from the others") << key_list{{"A", "10"}, {"D", "10"}} << qint64(401) << qint64(405);
        QTest::newRow("a document stored twice") << key_list{{"E", "10"}, {"E", "12"}} << qint64(18) << qint64(0);
        QTest::newRow("one of a document stored twice") << key_list{{"E", "12"}} << qint64(9) << qint64(0);
        QTest::newRow("no key") << key_list{} << qint64(0) << qint64(0);
    }

    void keys_counted_as_listed()
    {
        QFETCH(key_list, keys);
        QFETCH(qint64, amount);
        QFETCH(qint64, collected);
        bound_rows bound;
        for (const auto& [number, party] : keys)
            bound.add({number, party});
        QCOMPARE(store::keyed_line_sum(sales(), QStringLiteral("amount"), quoted(), bound, store::key_counting::as_listed)
                     .toLongLong(),
                 amount);
        store::declared_query rows(*conn, QStringLiteral("nagad_sanad"));
        rows.equal(QStringLiteral("company"), 1);
        const store::line_key key{QStringLiteral("gharar"), QStringLiteral("person")};
        QCOMPARE(store::keyed_sum(rows, QStringLiteral("money_res"), key, bound, store::key_counting::as_listed).toLongLong(),
                 collected);

        // The same sums with every row of the table read part by part and
        // compared with the keys held here, however the table is cut; the
        // lines also against their documents held here, however those are
        // cut.
        store::listed_keys listed;
        for (const auto& [number, party] : keys)
            listed.add(number, party);
        const double quantity =
            store::keyed_line_sum(sales(), QStringLiteral("quantity"), quoted(), bound, store::key_counting::as_listed)
                .toDouble();
        for (const int count : {1, 3, 50}) {
            qint64 swept_amount = 0, swept_collected = 0;
            double swept_quantity = 0;
            for (const stored_slice& part : stored_slices(*conn, QStringLiteral("sale_book_radif"), count)) {
                swept_amount += store::swept_line_sum(sales(), QStringLiteral("amount"), quoted(), listed, part).toLongLong();
                swept_quantity += store::swept_line_sum(sales(), QStringLiteral("quantity"), quoted(), listed, part).toDouble();
            }
            for (const stored_slice& part : stored_slices(*conn, QStringLiteral("nagad_sanad"), count))
                swept_collected += store::swept_sum(rows, QStringLiteral("money_res"), key, listed, part).toLongLong();
            QCOMPARE(swept_amount, amount);
            QCOMPARE(swept_quantity, quantity);
            QCOMPARE(swept_collected, collected);

            store::held_documents held;
            for (const stored_slice& part : stored_slices(*conn, QStringLiteral("sale_book"), 4 - count % 3))
                held.read(sales(), quoted(), part);
            qint64 held_amount = 0;
            double held_quantity = 0;
            for (const stored_slice& part : stored_slices(*conn, QStringLiteral("sale_book_radif"), count)) {
                const QVariant a = store::swept_line_sum(sales(), QStringLiteral("amount"), quoted(), listed, part, &held);
                QCOMPARE(a.typeId(), QMetaType::LongLong);
                held_amount += a.toLongLong();
                held_quantity +=
                    store::swept_line_sum(sales(), QStringLiteral("quantity"), quoted(), listed, part, &held).toDouble();
            }
            QCOMPARE(held_amount, amount);
            QCOMPARE(held_quantity, quantity);
        }
    }

    // Keys gathered on several threads at once, the table growing under
    // them, a long key among short ones: each is counted as often as
    // listed, a key not listed never.
    void listed_keys_gathered_at_once()
    {
        store::listed_keys keys;
        const QString long_number = QString(300, QChar(0x06A9));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&keys, &long_number, t] {
                store::listed_keys::gatherer g(keys);
                for (int i = 0; i < 5000; ++i)
                    g.add(QStringLiteral("N%1").arg(i), QString::number(i % 7));
                g.add(long_number, QString::number(t));
            });
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(keys.listed(), qsizetype(4 * 5001));
        QCOMPARE(keys.distinct(), qsizetype(5004));
        QCOMPARE(keys.count(QStringLiteral("N4999"), QStringLiteral("1")), 4);
        QCOMPARE(keys.count(QStringLiteral("N4999"), QStringLiteral("2")), 0);
        QCOMPARE(keys.count(QStringLiteral("N5000"), QStringLiteral("2")), 0);
        QCOMPARE(keys.count(long_number, QStringLiteral("3")), 1);
        const QByteArray number = long_number.toUtf8();
        QCOMPARE(keys.count(std::string_view(number.constData(), size_t(number.size())), std::string_view("2")), 1);
        qsizetype seen = 0;
        keys.each([&](const QString& first, const QString& second, int n) {
            if (first == long_number)
                QCOMPARE(n, 1);
            else
                QCOMPARE(second, QString::number(first.mid(1).toInt() % 7));
            seen += n;
        });
        QCOMPARE(seen, keys.listed());
    }

    // The keys a query of the same database selects: the contracts of a
    // party, or all of them.
    void query_keys_data()
    {
        QTest::addColumn<QString>("party");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("party 10's contracts") << "10" << qint64(400);
        QTest::newRow("party 11's contracts") << "11" << qint64(20);
        QTest::newRow("every contract") << "" << qint64(420);
        QTest::newRow("no contract") << "99" << qint64(0);
    }

    void query_keys()
    {
        QFETCH(QString, party);
        QFETCH(qint64, amount);
        store::declared_query contracts(*conn, QStringLiteral("gharar_sanad"));
        contracts.select({QStringLiteral("number"), QStringLiteral("person")}).equal(QStringLiteral("company"), 1);
        if (!party.isEmpty())
            contracts.equal(QStringLiteral("person"), party);
        contracts.order_by(QStringLiteral("serial"));
        QCOMPARE(store::keyed_line_sum(sales(), QStringLiteral("amount"), quoted(), contracts).toLongLong(), amount);
    }

    // Rows of one table keyed by two of their own columns, under its
    // conditions, by bound keys and by a query's.
    void one_table_data()
    {
        QTest::addColumn<key_list>("keys");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("a contract under its party") << key_list{{"A", "10"}} << qint64(405);
        QTest::newRow("two contracts") << key_list{{"A", "10"}, {"B", "11"}} << qint64(412);
        QTest::newRow("no key") << key_list{} << qint64(0);
    }

    void one_table()
    {
        QFETCH(key_list, keys);
        QFETCH(qint64, amount);
        store::declared_query rows(*conn, QStringLiteral("nagad_sanad"));
        rows.equal(QStringLiteral("company"), 1);
        const store::line_key key{QStringLiteral("gharar"), QStringLiteral("person")};
        QCOMPARE(store::keyed_sum(rows, QStringLiteral("money_res"), key, keys).toLongLong(), amount);
        store::declared_query contracts(*conn, QStringLiteral("gharar_sanad"));
        contracts.select({QStringLiteral("number"), QStringLiteral("person")}).equal(QStringLiteral("company"), 1);
        QCOMPARE(store::keyed_sum(rows, QStringLiteral("money_res"), key, contracts).toLongLong(), qint64(412));
    }
};

KAVON_DB_TEST_MAIN(tst_keyed_line_sums)
#include "tst_keyed_line_sums.moc"
