/*
 * Checks how a server text is parsed, which names count as years, and how year databases are
 * created, listed and opened. The parsing and name tests are driven by data rows and work on text
 * alone. The remaining tests use the server parsed once in `initTestCase`, and take year names
 * from `test::private_year`, whose flag says whether the year is also created. They check that
 * opening a missing year fails without creating it, and that two years keep their data apart.
 */
#include <QCoreApplication>
#include <QTest>

#include "database/connection.h"
#include "database/year_store.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_year_store : public QObject {
    Q_OBJECT

    server_entry server;

private slots:
    void initTestCase() { server = server_entry::parse(test::test_server_text()); }

    void server_entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("instance");
        // The spaces around the word are ignored. For embedded rows the host and port columns are
        // fillers that the test does not compare.
        QTest::newRow("embedded") << " local " << true << "" << 5432 << "local";
        QTest::newRow("empty is embedded") << "" << true << "" << 5432 << "local";
        QTest::newRow("host") << "db.office" << false << "db.office" << 5432 << "db.office_5432";
        QTest::newRow("host and port") << "10.0.0.5:6543" << false << "10.0.0.5" << 6543 << "10.0.0.5_6543";
        // `abc` is not a number, so the text is not split: all of it stays the host and the port
        // falls back to 5432. The colon becomes an underscore in the instance name.
        QTest::newRow("not a port") << "srv:abc" << false << "srv:abc" << 5432 << "srv_abc_5432";
        // The host keeps its text, but in the instance name the slashes turn into underscores and
        // one more is put in front, so `../x/y` yields a single name and not a path.
        QTest::newRow("path-like name made safe") << "../x/y" << false << "../x/y" << 5432 << "_.._x_y_5432";
    }

    void server_entries()
    {
        QFETCH(QString, text);
        const server_entry e = server_entry::parse(text);
        QTEST(e.local, "local");
        if (!e.local) {
            QTEST(e.host, "host");
            QTEST(e.port, "port");
        }
        QTEST(e.instance_name(), "instance");
    }

    void year_names_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four digits") << "1403" << true;
        QTest::newRow("two digits") << "03" << false;
        QTest::newRow("five digits") << "14033" << false;
        QTest::newRow("not digits") << "14a3" << false;
        // The text starts with a valid year, so this row fails unless the whole text is matched.
        QTest::newRow("spliced") << "1403; DROP" << false;
    }

    void year_names()
    {
        QFETCH(QString, year);
        QTEST(year_store::valid_year(year), "valid");
    }

    // The server's databases that are years: `account` and four digits,
    // in the server's order; the bare name and other tails are none.
    void years_among_names_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("years");
        QTest::newRow("two years among others")
            << QStringList{"account1402", "account1403", "account", "accountXYZ", "postgres"}
            << QStringList{"1402", "1403"};
        // Each name contains `account1403` but has something extra before or after it.
        QTest::newRow("five digits, spliced") << QStringList{"account14033", "account1403x", "xaccount1403"}
                                              << QStringList{};
    }

    void years_among_names()
    {
        QFETCH(QStringList, names);
        QTEST(year_store::years_among(names), "years");
    }

    void missing_year_is_not_made_unasked()
    {
        const QString year = test::private_year(server, false);
        QVERIFY(!year_store::exists(server, year));
        QVERIFY_THROWS_EXCEPTION(db_error, year_store::open(server, year));
        // Asked again after the failed open, because opening must not leave an empty database
        // behind.
        QVERIFY(!year_store::exists(server, year));
    }

    void years_are_listed_and_read_apart()
    {
        const QString first = test::private_year(server, true), second = test::private_year(server, true);
        // Creating a year that exists is an error and does not quietly reuse it.
        QVERIFY_THROWS_EXCEPTION(db_error, year_store::create(server, first));
        const QStringList years = year_store::years(server);
        // The list is searched and not compared whole, since the server may hold other years.
        QVERIFY(years.contains(first));
        QVERIFY(years.contains(second));

        auto conn = year_store::open(server, first);
        conn->exec(QStringLiteral("CREATE TABLE probe (year varchar(4))"));
        conn->exec(QStringLiteral("INSERT INTO probe (year) VALUES (?)"), {first});
        {
            // This connection closes with the block, so the later read goes through the one from
            // `open_other_year`.
            auto other = year_store::open(server, second);
            other->exec(QStringLiteral("CREATE TABLE probe (year varchar(4))"));
            other->exec(QStringLiteral("INSERT INTO probe (year) VALUES (?)"), {second});
        }
        // The other year is read on its own connection, never joined in one
        // statement with the current year.
        auto other = year_store::open_other_year(*conn, second);
        // Both tables are named `probe` and hold their own year, so reading the wrong database
        // would show at once.
        QCOMPARE(other->scalar(QStringLiteral("SELECT year FROM probe")).toString(), second);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT year FROM probe")).toString(), first);
        QVERIFY_THROWS_EXCEPTION(db_error, year_store::open_other_year(*conn, test::private_year(server, false)));
    }
};

KAVON_DB_TEST_MAIN(tst_year_store)
#include "tst_year_store.moc"
