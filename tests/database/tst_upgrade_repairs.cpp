// The data repairs of the upgrade on a year database, and the run over every
// year database of a server.
#include <QtTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/schema_builder.h"
#include "database/upgrade_repairs.h"
#include "database/year_store.h"
#include "database/year_upgrade_run.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// "table;col=value;col=value": one row; every other NOT NULL column without
// a default gets a plain value. A value of digits only is a number.
void insert(connection& conn, const QString& row_text)
{
    // The first part is the table's name and the others are its columns. Since ';' ends a part, no
    // value can hold one. The table comes from the year schema, which also tells below which
    // further columns must be filled.
    const QStringList parts = row_text.split(u';');
    const table_def& t = schema::year().table(parts[0]);
    QStringList cols, marks;
    QVariantList params;
    for (int i = 1; i < parts.size(); ++i) {
        // Only the first '=' splits, so a value may hold further ones. Nothing after it, as in
        // "no=", gives an empty text and not a NULL.
        const int eq = parts[i].indexOf(u'=');
        const QString value = parts[i].mid(eq + 1);
        cols << parts[i].left(eq);
        // An empty text and a date such as 1402/01/31 fail the conversion and stay text, while
        // "01" would be sent as the number 1 and lose its zero.
        bool number = false;
        const qlonglong n = value.toLongLong(&number);
        params << (number ? QVariant(n) : QVariant(value));
    }
    // A row names only the columns its case is about; the rest are filled here so that the insert
    // is not turned down for a missing value. Names are compared without regard to case, so a
    // column the row already gives in another case is not listed twice.
    for (const column_def& c : t.columns) {
        if (!c.not_null || c.has_default || cols.contains(c.name, Qt::CaseInsensitive))
            continue;
        cols << c.name;
        // The value goes in right after its column name: cols and params are matched by position
        // in the statement.
        params << (c.type.is_text() ? QVariant(QStringLiteral("x")) : QVariant(1));
    }
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, cols.join(u','), marks.join(u',')), params);
}

// Gives a query's result as one text to compare: cells joined by '|', rows by ';', as in
// "1|a;2|b". A NULL and an empty text both come out as an empty cell. Rows keep the order of the
// result, so a query that can return several needs an ORDER BY.
QString dump(connection& conn, const QString& query)
{
    QStringList rows;
    for (const QVariantList& row : conn.rows(query)) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << v.toString();
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

} // namespace

class tst_upgrade_repairs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void repairs_data();
    void repairs();
    void listed_databases_data();
    void listed_databases();
    void run_goes_on_after_a_failure();

private:
    // Made once in initTestCase and shared by the rows of repairs(), which therefore empty the
    // tables they use. The run over several databases opens connections of its own.
    std::unique_ptr<connection> conn_;
};

void tst_upgrade_repairs::initTestCase()
{
    conn_ = test::fresh_database();
    create_year_tables(*conn_);
}

// Each case gives the repair step to run, the rows present before it in the form insert() reads,
// the query to look with and the text dump() must return. Rows of company 2 show which repairs
// keep to the company of the run and which reach further.
void tst_upgrade_repairs::repairs_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");

    // The run mends company 1.
    QTest::newRow("voucher lines numbered in the order held")
        << 5
        << QStringList{"hasab_sanad_radif;company=1;serial=10;radif=0;number=a",
                       "hasab_sanad_radif;company=1;serial=10;radif=0;number=c",
                       "hasab_sanad_radif;company=1;serial=10;radif=0;number=b",
                       "hasab_sanad_radif;company=1;serial=11;radif=1;number=a",
                       "hasab_sanad_radif;company=1;serial=11;radif=1;number=b",
                       "hasab_sanad_radif;company=1;serial=12;radif=3;number=a",
                       "hasab_sanad_radif;company=1;serial=12;radif=1;number=b",
                       "hasab_sanad_radif;company=1;serial=12;radif=2;number=c",
                       "hasab_sanad_radif;company=2;serial=10;radif=0;number=a",
                       "hasab_sanad_radif;company=2;serial=10;radif=0;number=b"}
        << "SELECT company, serial, number, radif FROM hasab_sanad_radif ORDER BY company, serial, number"
        << "1|10|a|1;1|10|b|3;1|10|c|2;1|11|a|1;1|11|b|2;1|12|a|3;1|12|b|1;1|12|c|2;2|10|a|0;2|10|b|0";

    // Lines are counted within company, no_sanad and serial together. Serial 5 under no_sanad 1
    // holds 0, 1, 2 and becomes 1, 2, 3; the groups that already start at 1 keep their numbers,
    // and so does company 2, which starts at 0.
    QTest::newRow("sales lines from 1")
        << 5
        << QStringList{"sale_book_radif;company=1;no_sanad=1;serial=5;radif=0",
                       "sale_book_radif;company=1;no_sanad=1;serial=5;radif=1",
                       "sale_book_radif;company=1;no_sanad=1;serial=5;radif=2",
                       "sale_book_radif;company=1;no_sanad=2;serial=5;radif=1",
                       "sale_book_radif;company=1;no_sanad=1;serial=6;radif=1",
                       "sale_book_radif;company=1;no_sanad=1;serial=6;radif=2",
                       "sale_book_radif;company=2;no_sanad=1;serial=5;radif=0",
                       "sale_book_radif;company=2;no_sanad=1;serial=5;radif=1"}
        << "SELECT company, no_sanad, serial, radif FROM sale_book_radif ORDER BY company, no_sanad, serial, radif"
        << "1|1|5|1;1|1|5|2;1|1|5|3;1|1|6|1;1|1|6|2;1|2|5|1;2|1|5|0;2|1|5|1";

    // The mask is as long as a real date, ten characters: four blanks, a slash, two blanks, a
    // slash, two blanks. The real date in the third row must come through unchanged.
    QTest::newRow("old empty dates take the blank mask")
        << 5
        << QStringList{"stock_book_radif;serial=1;expire_date=0000/00/00",
                       "stock_book_radif;serial=2;expire_date=/  /",
                       "stock_book_radif;serial=3;expire_date=1402/01/05"}
        << "SELECT serial, expire_date FROM stock_book_radif ORDER BY serial"
        << "1|    /  /  ;2|    /  /  ;3|1402/01/05";

    // An addition is kept only if a pay sheet has the same person, company and mah_number. Three
    // of the four fail on one of these, and the one of company 2 goes too although the run is for
    // company 1. The second query expects exactly one log row containing "3 ", the number removed.
    QTest::newRow("additions without their pay sheet removed and logged")
        << 5
        << QStringList{"person_hogog;person=p1;company=1;mah_number=1",
                       "person_hogog_adding;person=p1;company=1;mah_number=1",
                       "person_hogog_adding;person=p1;company=1;mah_number=2",
                       "person_hogog_adding;person=p2;company=1;mah_number=1",
                       "person_hogog_adding;person=p1;company=2;mah_number=1"}
        << "SELECT person, company, mah_number FROM person_hogog_adding ORDER BY person, company;"
           "SELECT count(*) FROM carbar_control WHERE attach LIKE '%3 %'"
        << "p1|1|1;1";

    // Only an empty name is filled in; the "x" of the second row stays.
    QTest::newRow("cheque documents named")
        << 5
        << QStringList{"nagad_sanad;serial=1;no_sanad=3;no=", "nagad_sanad;serial=2;no_sanad=1;no=x"}
        << "SELECT serial, no FROM nagad_sanad ORDER BY serial"
        << QString::fromUtf8("1|چک;2|x");

    // For company 1, 100 + 50 + 0 gives 150, but booked is 2: the row with a zero asset is not
    // counted, and its add_asset of 9 is not added. Company 2 gets its sum as well, whatever the
    // company of the run.
    QTest::newRow("depreciation sums made from the rows")
        << 8
        << QStringList{"amval_asset;company=1;label=a;date=1402/01/31;moein=m11;asset=100",
                       "amval_asset;company=1;label=b;date=1402/01/31;moein=m11;asset=50",
                       "amval_asset;company=1;label=c;date=1402/01/31;moein=m11;asset=0;add_asset=9",
                       "amval_asset;company=2;label=a;date=1402/02/31;moein=m12;asset=7"}
        << "SELECT company, date, moein, asset, booked FROM amval_asset_sums ORDER BY company, date"
        << "1|1402/01/31|m11|150|2;2|1402/02/31|m12|7|1";
    // Over the finalised cards only, with the card's accounts and the day
    // it was sold.
    QTest::newRow("depreciation line sums made from the rows and their cards")
        << 8
        << QStringList{"amval_sanad;company=1;label=a;final=1;moein=m11;moein_asset=e1;taf_asset=t1",
                       "amval_sanad;company=1;label=b;final=1;moein=m11;moein_asset=e1;taf_asset=t1;sale=1;sale_date=1402/02/10",
                       "amval_sanad;company=1;label=c;final=0;moein=m11",
                       "amval_asset;company=1;label=a;date=1402/01/31;moein=m11;center=5;asset=100",
                       "amval_asset;company=1;label=a;date=1402/02/31;moein=m11;center=5;asset=100",
                       "amval_asset;company=1;label=b;date=1402/01/31;moein=m11;center=5;asset=50",
                       "amval_asset;company=1;label=c;date=1402/01/31;moein=m11;center=5;asset=70"}
        << "SELECT date, center, moein, moein_asset, taf_asset, sold, asset, booked FROM amval_asset_line_sums"
           " ORDER BY date, sold"
        << "1402/01/31|5|m11|e1|t1||100|1;1402/01/31|5|m11|e1|t1|1402/02/10|50|1;1402/02/31|5|m11|e1|t1||100|1";
    QTest::newRow("settings rows without both titles get them")
        << 8
        << QStringList{"sale_setup;company=1;title_red=;title_green=", "sale_setup;company=2;title_red=a;title_green="}
        << "SELECT company, title_red, title_green FROM sale_setup ORDER BY company"
        << QString::fromUtf8("1|تيروان|مدير مالي;2|a|");
}

// Puts the case's rows in place, runs the step, compares, then runs the same step again on the
// mended data and expects the same text.
void tst_upgrade_repairs::repairs()
{
    QFETCH(int, step);
    QFETCH(QStringList, rows);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    connection& conn = *conn_;
    // The log table is emptied for every case, since a repair may write to it and a row left by an
    // earlier case would spoil a count. Tables that only the step fills, such as amval_asset_sums,
    // are not emptied here.
    QStringList tables{QStringLiteral("carbar_control")};
    for (const QString& r : rows)
        tables << r.section(u';', 0, 0);
    tables.removeDuplicates();
    for (const QString& t : tables)
        conn.exec(QStringLiteral("DELETE FROM ") + t);
    // The order of insertion matters to the voucher case: lines a, c, b all hold 0 and are
    // expected to become 1, 2, 3 in that order.
    for (const QString& r : rows)
        insert(conn, r);

    upgrade_options options;
    options.company = 1;
    run_repairs(conn, step, options);
    QStringList got;
    // A case may hold several queries parted by ';', whose results are joined by the same sign, so
    // no single query can contain one.
    for (const QString& q : query.split(u';'))
        got << dump(conn, q);
    QCOMPARE(got.join(u';'), expected);
    // A second run finds nothing more to mend.
    run_repairs(conn, step, options);
    // Without this the second results would be added to the first and the comparison would fail.
    // For the removed additions, the same text also means that the second run logs no further
    // removal of three.
    got.clear();
    for (const QString& q : query.split(u';'))
        got << dump(conn, q);
    QCOMPARE(got.join(u';'), expected);
}

void tst_upgrade_repairs::listed_databases_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("listed");
    // The server's own database is left out, and 1402 comes before 1399 whatever the order given.
    QTest::newRow("years newest first")
        << QStringList{"account1399", "account1402", "postgres"} << QStringList{"account1402", "account1399"};
    // A year is exactly four digits straight after "account", with nothing before or behind. Four
    // zeros have that form and are still passed over.
    QTest::newRow("not year databases")
        << QStringList{"account", "account_old", "account0000", "accounting", "account14021", "xaccount1402", "account14a2"}
        << QStringList{};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void tst_upgrade_repairs::listed_databases()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, listed);
    QCOMPARE(listed_year_databases(names), listed);
}

// The database that cannot be opened stands between two that can, so a run that stopped at the
// first failure would leave the last one without its tables.
void tst_upgrade_repairs::run_goes_on_after_a_failure()
{
    const server_entry server = server_entry::parse(test::test_server_text());
    const QString first = test::private_year(server, true);
    const QString missing = test::private_year(server, false);
    const QString last = test::private_year(server, true);
    auto own = year_store::open(server, first);
    create_year_tables(*own);
    // Leaves the first database one table short, so that the run has something to repair there.
    // The last one is given no tables by this test.
    own->exec(QStringLiteral("DROP TABLE list_desc"));

    QStringList heard;
    const QStringList names{year_store::database_name(first), year_store::database_name(missing),
                            year_store::database_name(last)};
    const auto outcomes = upgrade_year_databases(server, names, 0, upgrade_options{},
                                                 [&](const QString& name) { heard << name; });
    // Each name is announced in the order given, the missing database's included.
    QCOMPARE(heard, names);
    QCOMPARE(int(outcomes.size()), 3);
    // Outcomes stand in the order of the names, so index 1 is the missing database; it must carry
    // a text saying what went wrong.
    QVERIFY(outcomes[0].ok);
    QVERIFY(!outcomes[1].ok);
    QVERIFY(!outcomes[1].error.isEmpty());
    QVERIFY2(outcomes[2].ok, qPrintable(outcomes[2].error));
    // The caller's own connection stays where it was, and every database
    // that could be reached is complete.
    QVERIFY(own->sql().table_exists(*own, QStringLiteral("list_desc")));
    QVERIFY(check_year_layout(*own).current());
    auto other = year_store::open(server, last);
    QVERIFY(check_year_layout(*other).current());
    // Trying to upgrade a database that is not there must not create it.
    QVERIFY(!year_store::exists(server, missing));
}

KAVON_DB_TEST_MAIN(tst_upgrade_repairs)
#include "tst_upgrade_repairs.moc"
