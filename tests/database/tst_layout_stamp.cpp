// The layout stamp: a login on a database that this program's layout left
// current reads no catalogue and mends nothing; any other database gets the
// full check, its repairs and the stamp.
#include <QtTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/layout_stamp.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_layout_stamp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void login_data();
    void login();
    void blocked_layout_not_stamped();

private:
    std::unique_ptr<connection> conn_;
};

void tst_layout_stamp::init()
{
    conn_ = test::fresh_database();
    create_year_tables(*conn_);
    upgrade_schema(*conn_);
    QVERIFY(layout_stamped(*conn_));
}

void tst_layout_stamp::login_data()
{
    QTest::addColumn<QString>("stamp_change");   // statement run on the stamped database; empty for none
    QTest::addColumn<bool>("older_layout");      // a column dropped, as an older program's layout lacks it
    QTest::addColumn<bool>("checked");

    QTest::newRow("this program's stamp") << QString() << false << false;
    QTest::newRow("another layout's digest") << "UPDATE layout_stamp SET digest = 'x'" << true << true;
    QTest::newRow("an older program's version") << "UPDATE layout_stamp SET version = version - 1" << true << true;
    QTest::newRow("two stamp rows") << "INSERT INTO layout_stamp (version, digest) VALUES (0, '')" << false << true;
    QTest::newRow("no stamp row") << "DELETE FROM layout_stamp" << false << true;
    QTest::newRow("no stamp table (made before stamps)") << "DROP TABLE layout_stamp" << true << true;
}

void tst_layout_stamp::login()
{
    QFETCH(QString, stamp_change);
    QFETCH(bool, older_layout);
    QFETCH(bool, checked);
    connection& conn = *conn_;
    // A settings row without its check-mark titles, as an older program
    // wrote it: the last step's repair gives it the titles.
    conn.exec(QStringLiteral("INSERT INTO hasab_setup (company, title_red, title_green) VALUES (1, '', '')"));
    if (older_layout)
        conn.exec(QStringLiteral("ALTER TABLE main_setup DROP COLUMN background"));
    if (!stamp_change.isEmpty())
        conn.exec(stamp_change);

    QCOMPARE(upgrade_at_login(conn), 0);

    const QString titles = conn.scalar(QStringLiteral("SELECT title_red FROM hasab_setup WHERE company = 1")).toString();
    QCOMPARE(titles.isEmpty(), !checked);
    if (older_layout)
        QVERIFY(conn.sql().column_exists(conn, QStringLiteral("main_setup"), QStringLiteral("background")));
    QVERIFY(layout_stamped(conn));
    QCOMPARE(conn.scalar(QStringLiteral("SELECT count(*) FROM layout_stamp")).toInt(), 1);
    QVERIFY(check_year_layout(conn).current());
}

void tst_layout_stamp::blocked_layout_not_stamped()
{
    // Two companies with one serial keep the unique index out: the layout is
    // not current, so every login checks it again until the rows are mended.
    connection& conn = *conn_;
    conn.exec(QStringLiteral("DROP INDEX ") + dialect::index_name(QStringLiteral("company"), QStringLiteral("serial_unique")));
    conn.exec(QStringLiteral("DELETE FROM layout_stamp"));
    conn.exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'a'), (1, 'b')"));
    upgrade_at_login(conn);
    QVERIFY(!layout_stamped(conn));

    conn.exec(QStringLiteral("DELETE FROM company WHERE name = 'b'"));
    upgrade_at_login(conn);
    QVERIFY(layout_stamped(conn));
    QVERIFY(check_year_layout(conn).current());
}

KAVON_DB_TEST_MAIN(tst_layout_stamp)
#include "tst_layout_stamp.moc"
