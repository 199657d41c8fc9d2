// Writing into another fiscal year: the year's own connection, its layout
// made current first, the write in one transaction there.
#include <QCoreApplication>
#include <QTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/other_year_write.h"
#include "database/schema_builder.h"
#include "database/year_store.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_other_year_write : public QObject {
    Q_OBJECT

    server_entry server;

    static int rows_of(connection& conn, short company)
    {
        return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Kavon_setup WHERE company = ?"), {company}).toInt();
    }

private slots:
    void initTestCase() { server = server_entry::parse(test::test_server_text()); }

    // An empty year database is given the current layout before the write,
    // and the write lands there, never in the current year.
    void the_other_year_is_made_current_and_written()
    {
        const QString current_year = test::private_year(server, true), other_year = test::private_year(server, true);
        auto current = year_store::open(server, current_year);
        transaction open_here(*current);
        write_other_year(*current, other_year, [](connection& there) {
            there.exec(QStringLiteral("INSERT INTO Kavon_setup (company, tablo) VALUES (?, ?)"),
                       {3, QStringLiteral("سال ديگر")});
        });
        open_here.commit();
        QVERIFY(!current->sql().table_exists(*current, QStringLiteral("Kavon_setup")));
        auto other = year_store::open(server, other_year);
        QVERIFY(check_year_layout(*other).current());
        QCOMPARE(rows_of(*other, 3), 1);
    }

    // A write that fails leaves the other year as it was and says why; a
    // year without a database is refused.
    void a_failed_write_leaves_nothing()
    {
        const QString current_year = test::private_year(server, true), other_year = test::private_year(server, true);
        auto current = year_store::open(server, current_year);
        write_other_year(*current, other_year, [](connection& there) {
            there.exec(QStringLiteral("INSERT INTO Kavon_setup (company) VALUES (1)"));
        });
        QVERIFY_THROWS_EXCEPTION(db_error, write_other_year(*current, other_year, [](connection& there) {
            there.exec(QStringLiteral("INSERT INTO Kavon_setup (company) VALUES (2)"));
            // The settings row of a company is unique: the second row fails.
            there.exec(QStringLiteral("INSERT INTO Kavon_setup (company) VALUES (1)"));
        }));
        auto other = year_store::open(server, other_year);
        QCOMPARE(rows_of(*other, 1), 1);
        QCOMPARE(rows_of(*other, 2), 0);

        const QString missing = test::private_year(server, false);
        bool ran = false;
        QVERIFY_THROWS_EXCEPTION(db_error, write_other_year(*current, missing, [&](connection&) { ran = true; }));
        QVERIFY(!ran);
        QVERIFY(!year_store::exists(server, missing));
        QVERIFY_THROWS_EXCEPTION(db_error, write_other_year(*current, QStringLiteral("14x3"), [&](connection&) { ran = true; }));
        QVERIFY(!ran);
    }
};

KAVON_DB_TEST_MAIN(tst_other_year_write)
#include "tst_other_year_write.moc"
