// Rows appended with every value checked against its declared column: a
// date that is no day of the calendar, a number beyond its column, a text
// too long or holding a control character refuses the whole set before
// any statement; undeclared names are refused.
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/checked_insert.h"
#include "database/store/typed_value.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

// The tests share one connection and one table, and rows are matched to the column list by
// position: serial, date, company, attach.
class tst_checked_insert : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // The bad rows in refused_data follow this order, so a change here has to be carried into each
    // of them.
    const QStringList columns{QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("company"),
                              QStringLiteral("attach")};
    QString count() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad")).toString(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("hasab_sanad")});
    }
    // Qt Test runs this before every test and every data row, which is why refused can expect a
    // count of exactly 0.
    void init() { conn_->exec(QStringLiteral("DELETE FROM hasab_sanad")); }

    void rows_written()
    {
        // The second row's date is the blank form, digits left as spaces, and it is accepted
        // although it names no day.
        store::insert_checked(*conn_, QStringLiteral("hasab_sanad"), columns,
                              {{1, QStringLiteral("1403/12/30"), 1, QStringLiteral("الف")},
                               {2, QStringLiteral("    /  /  "), 1, QString()}});
        // The blank date comes back as "/  /" because joined_rows gives it without its outer
        // spaces, and the null attach shows as nothing after the last bar.
        QCOMPARE(test::joined_rows(*conn_, QStringLiteral("SELECT serial, date, attach FROM hasab_sanad ORDER BY serial")),
                 (QStringList{QStringLiteral("1|1403/12/30|الف"), QStringLiteral("2|/  /|")}));
    }

    void refused_data()
    {
        QTest::addColumn<QVariantList>("bad");
        QTest::newRow("no day of the calendar") << QVariantList{2, QStringLiteral("1403/13/01"), 1, QString()};
        // 1403 is a leap year, so rows_written may store its Esfand 30; 1402 is not, so the same
        // day is refused here.
        QTest::newRow("Esfand 30 of a common year") << QVariantList{2, QStringLiteral("1402/12/30"), 1, QString()};
        // A tinyint column takes 0 to 255.
        QTest::newRow("company beyond a tinyint") << QVariantList{2, QStringLiteral("1403/01/01"), 300, QString()};
        QTest::newRow("text too long") << QVariantList{2, QStringLiteral("1403/01/01"), 1, QString(1001, u'x')};
        QTest::newRow("control character") << QVariantList{2, QStringLiteral("1403/01/01"), 1, QStringLiteral("a\x01")};
        QTest::newRow("no number") << QVariantList{QStringLiteral("x"), QStringLiteral("1403/01/01"), 1, QString()};
    }
    // A value refused anywhere in the set writes none of its rows.
    void refused()
    {
        QFETCH(QVariantList, bad);
        try {
            // The good row goes first, so a writer that checked and inserted row by row would
            // leave it behind and the count would be 1.
            store::insert_checked(*conn_, QStringLiteral("hasab_sanad"), columns,
                                  {{1, QStringLiteral("1403/01/01"), 1, QString()}, bad});
            QFAIL("a value its column cannot hold was written");
        } catch (const db_error& e) {
            QCOMPARE(e.number(), refused_value_error);
        }
        QCOMPARE(count(), QStringLiteral("0"));
    }

    void undeclared_names_refused()
    {
        // With an empty set of rows there is no value to refuse, so the error can come from the
        // table's name alone.
        QVERIFY_THROWS_EXCEPTION(db_error, store::insert_checked(*conn_, QStringLiteral("no_table"), columns, {}));
        QVERIFY_THROWS_EXCEPTION(db_error, store::insert_checked(*conn_, QStringLiteral("hasab_sanad"),
                                                                 {QStringLiteral("no_column")}, {{1}}));
        // One value against four columns: a row of the wrong length is refused as well.
        QVERIFY_THROWS_EXCEPTION(db_error, store::insert_checked(*conn_, QStringLiteral("hasab_sanad"), columns, {{1}}));
    }
};

KAVON_DB_TEST_MAIN(tst_checked_insert)
#include "tst_checked_insert.moc"
