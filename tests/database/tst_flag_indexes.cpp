// Finalising a year flips final and final_final over every letter of a
// kind: neither is a key of an index of the letters, and an older database
// that has such indexes loses them at its upgrade (at login too), keeping
// an index for the kind's dates in their place. The contracts' final flag
// is no index key either, nor the asset cards' in the index of their
// periods. Rebuilding the asset cards' book values rewrites no index key,
// and an older database's roll-forward index that held the book value, or
// the final mark on every engine, is replaced at its upgrade.
#include <QTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/layout_stamp.h"
#include "database/schema.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// The table of the letters, shared by the tests that drop or create its indexes by hand.
const QString letters = QStringLiteral("kavon_sanad");

// The indexes older layouts had over the flags.
std::vector<index_def> flag_indexes()
{
    // Each of the two flags is paired with the letter's number and with its date, four indexes in
    // all. The same list first builds the older layout and then names what must be gone, so an
    // index added here is covered on both sides.
    return {{QStringLiteral("company_kind_final"), {"company", "no_sanad", "final", "daftar_num"}, false, false},
            {QStringLiteral("company_kind_final_date"), {"company", "no_sanad", "final", "daftar_date"}, false, false},
            {QStringLiteral("company_kind_ultimate_date"), {"company", "no_sanad", "final_final", "daftar_date"}, false,
             false},
            {QStringLiteral("company_kind_ultimate_number"), {"company", "no_sanad", "final_final", "daftar_num"},
             false, false}};
}

// A year database as an older program left it: `table` with the index
// `old`, without `dropped` (a name the current layout declares), and no
// layout stamp.
std::unique_ptr<connection> older_database(const QString& table, const index_def& old, const QString& dropped = {})
{
    // Starts from the current tables and works backwards: drop a declared index if asked, add the
    // old one, then clear the stamp. The caller owns the connection, and each call gives a
    // database of its own.
    auto conn = test::fresh_database();
    create_year_tables(*conn);
    const dialect& sql = conn->sql();
    // Dropping goes by name, so the column list can stay empty. Leaving `dropped` out keeps every
    // index that the table creation made.
    if (!dropped.isEmpty())
        for (const QString& statement : sql.drop_index_sql(table, index_def{dropped, {}, false, false}))
            conn->exec(statement);
    for (const QString& statement : sql.create_index_sql(table, old))
        conn->exec(statement);
    // Only the rows go, the stamp table stays. With no layout recorded, the database does not pass
    // for one the current program has already brought up to date.
    conn->exec(QStringLiteral("DELETE FROM layout_stamp"));
    return conn;
}

// The two ways an older database is brought up to date. The tests run both and expect the same
// indexes afterwards, so a change to one must hold for the other.
void upgrade(connection& conn, bool at_login)
{
    if (at_login)
        upgrade_at_login(conn);
    else
        upgrade_schema(conn);
}

} // namespace

// Holds no state: a test either reads the declared schema or makes its own database, so the tests
// can run alone or in any order.
class tst_flag_indexes : public QObject {
    Q_OBJECT

private slots:
    void no_finalise_flag_is_an_index_key()
    {
        const table_def& table = schema::year().table(letters);
        // Names are compared whole and without regard to case, so "Final" would be caught, while a
        // column that merely contains the word would not. The message names the index at fault.
        for (const index_def& index : table.indexes)
            for (const QString& column : index.columns)
                QVERIFY2(column.compare(QLatin1String("final"), Qt::CaseInsensitive) != 0
                             && column.compare(QLatin1String("final_final"), Qt::CaseInsensitive) != 0,
                         qPrintable(index.name));
    }

    // These two rows also feed an_older_database_loses_the_book_value_index(), so a column added
    // here must be fetched or ignored there as well.
    void an_older_database_loses_the_flag_indexes_data()
    {
        QTest::addColumn<bool>("at_login");
        QTest::newRow("a full upgrade") << false;
        QTest::newRow("the login's upgrade") << true;
    }

    void an_older_database_loses_the_flag_indexes()
    {
        QFETCH(bool, at_login);
        auto conn = test::fresh_database();
        create_year_tables(*conn);
        const dialect& sql = conn->sql();
        // The letters' indexes as an older layout made them.
        index_def dates{QStringLiteral("company_kind_date"), {"company", "no_sanad", "daftar_date"}, false, false};
        // The dates' index is part of what create_year_tables() made. Unless it is dropped first,
        // finding it after the upgrade would not show that the upgrade creates it.
        for (const QString& statement : sql.drop_index_sql(letters, dates))
            conn->exec(statement);
        for (const index_def& index : flag_indexes())
            for (const QString& statement : sql.create_index_sql(letters, index))
                conn->exec(statement);
        // Two letters of one company and kind that differ in the flag, so the count after the
        // upgrade can tell a working filter on final from one that finds both or none.
        conn->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, company, no_sanad, final) "
                                  "VALUES (1, '1403/01/05', 1, 1, 1), (2, '1403/01/06', 1, 1, 0)"));
        conn->exec(QStringLiteral("DELETE FROM layout_stamp"));   // left by an older program
        // Proves that the setup took hold; otherwise the checks after the upgrade would pass on a
        // database that never had the old indexes.
        QVERIFY(sql.index_exists(*conn, letters, QStringLiteral("company_kind_final")));

        if (at_login)
            upgrade_at_login(*conn);
        else
            upgrade_schema(*conn);

        for (const index_def& index : flag_indexes())
            QVERIFY2(!sql.index_exists(*conn, letters, index.name), qPrintable(index.name));
        QVERIFY(sql.index_exists(*conn, letters, dates.name));
        // The values bound are company 1, kind 1 and final 1, which match letter 1 and not letter
        // 2. The rows have survived, and the flag can still be searched without an index key.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = ? AND no_sanad = ? "
                                             "AND final = ?"),
                              {1, 1, 1})
                     .toInt(),
                 1);
        // Current now: a second upgrade finds nothing to do.
        QVERIFY(plan_table_layouts(*conn).empty());
    }

    void no_contract_flag_is_an_index_key()
    {
        // contains() compares whole entries of the column list, so this looks for a column called
        // final, in any case, and not for names that include it.
        for (const index_def& index : schema::year().table(QStringLiteral("gharar_sanad")).indexes)
            QVERIFY2(!index.columns.contains(QStringLiteral("final"), Qt::CaseInsensitive), qPrintable(index.name));
    }

    // Each row is a whole scenario: `rows` is the tail of an INSERT, `kept` the index expected
    // after the upgrade, and `final_key` the column whose value for the one final row must be
    // `final_value`.
    void an_older_database_loses_a_flag_index_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("old_name");
        QTest::addColumn<QStringList>("old_columns");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("final_key");
        QTest::addColumn<QString>("final_value");
        QTest::addColumn<bool>("at_login");
        // Three old indexes, each upgraded both ways, make six rows; `how` goes into the row's
        // name to keep the names distinct.
        for (const bool at_login : {false, true}) {
            const char* how = at_login ? "the login's upgrade" : "a full upgrade";
            // Traced through: G1 has final '1' and G2 has '0', so selecting number for company 1
            // and final '1' must give G1.
            QTest::addRow("contracts, %s", how)
                << QStringLiteral("gharar_sanad") << QStringLiteral("company_final_number")
                << QStringList{"company", "final", "number"} << QStringLiteral("company_number")
                << QStringLiteral("(serial, number, final, company) VALUES (1, 'G1', '1', 1), (2, 'G2', '0', 1)")
                << QStringLiteral("number") << QStringLiteral("G1") << at_login;
            // Both cards have the same date, so only the flag separates A1 from A2 in the query
            // after the upgrade.
            QTest::addRow("asset cards' periods, %s", how)
                << QStringLiteral("amval_sanad") << QStringLiteral("company_final_date")
                << QStringList{"company", "final", "date", "label"} << QStringLiteral("company_date_label")
                << QStringLiteral("(label, date, final, company) VALUES ('A1', '1403/01/05', '1', 1), "
                                  "('A2', '1403/01/05', '0', 1)")
                << QStringLiteral("label") << QStringLiteral("A1") << at_login;
            // The same table as the row before but a different old index, where the flag is the
            // last of nine keys: its place in the key does not matter, the index must still be
            // replaced.
            QTest::addRow("asset cards' roll-forward, %s", how)
                << QStringLiteral("amval_sanad") << QStringLiteral("company_moein_held")
                << QStringList{"company", "moein", "date", "kharid", "kharid_date", "tamam", "asset_first",
                               "asset_before", "final"}
                << QStringLiteral("company_moein_values")
                << QStringLiteral("(label, moein, final, company) VALUES ('A1', 'M1', '1', 1), ('A2', 'M1', '0', 1)")
                << QStringLiteral("label") << QStringLiteral("A1") << at_login;
        }
    }

    void an_older_database_loses_a_flag_index()
    {
        QFETCH(QString, table);
        QFETCH(QString, old_name);
        QFETCH(QStringList, old_columns);
        QFETCH(QString, kept);
        QFETCH(QString, rows);
        QFETCH(QString, final_key);
        QFETCH(QString, final_value);
        QFETCH(bool, at_login);
        const index_def old{old_name, old_columns, false, false};
        // No index is dropped here, so `kept` may already stand beside the old one, and the check
        // after the upgrade is that it is there in the end, not that the upgrade made it.
        auto conn = older_database(table, old);
        const dialect& sql = conn->sql();
        // Table and values are put in as text because each row brings its own column list. The
        // two-argument arg() replaces both places in one pass, so nothing inside `rows` is taken
        // for a place marker.
        conn->exec(QStringLiteral("INSERT INTO %1 %2").arg(table, rows));
        QVERIFY(sql.index_exists(*conn, table, old.name));

        upgrade(*conn, at_login);

        QVERIFY(!sql.index_exists(*conn, table, old.name));
        QVERIFY(sql.index_exists(*conn, table, kept));
        // The flag is bound as the text "1", matching the quoted values inserted for these tables;
        // the letters' test binds the number 1.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND final = ?").arg(final_key, table),
                              {1, QStringLiteral("1")})
                     .toString(),
                 final_value);
        // An empty plan means the upgraded tables match the declared layout, so another upgrade
        // would have nothing left to change.
        QVERIFY(plan_table_layouts(*conn).empty());
    }

    void no_book_value_is_an_asset_card_index_key()
    {
        // Whole names are compared, so "asset" does not match asset_first or asset_before, which
        // an index may still hold.
        for (const index_def& index : schema::year().table(QStringLiteral("amval_sanad")).indexes)
            for (const char* column : {"asset", "asset_add", "daftar"})
                QVERIFY2(!index.columns.contains(QLatin1String(column), Qt::CaseInsensitive), qPrintable(index.name));
    }

    void an_older_database_loses_the_book_value_index_data()
    {
        // Borrows the two ways of upgrading, so both tests run over the same at_login rows.
        an_older_database_loses_the_flag_indexes_data();
    }

    void an_older_database_loses_the_book_value_index()
    {
        QFETCH(bool, at_login);
        const QString cards = QStringLiteral("amval_sanad");
        // The index that takes the old one's place. It is passed as `dropped` below, so the
        // database starts without it, and finding it afterwards shows that the upgrade created it.
        const QString held = QStringLiteral("company_moein_values");
        // Holds both kinds of key that must go: the final mark in second place and the book value,
        // asset, further on.
        const index_def old{QStringLiteral("company_final_moein"),
                            {"company", "final", "moein", "date", "kharid", "kharid_date", "tamam", "sale", "sale_date",
                             "asghat", "asghat_date", "asset", "asset_first", "asset_before"},
                            false,
                            false};
        auto conn = older_database(cards, old, held);
        const dialect& sql = conn->sql();
        QVERIFY(sql.index_exists(*conn, cards, old.name));

        upgrade(*conn, at_login);

        QVERIFY(!sql.index_exists(*conn, cards, old.name));
        QVERIFY(sql.index_exists(*conn, cards, held));
        QVERIFY(plan_table_layouts(*conn).empty());
    }

    // The letters of a receiver code, of every kind or of one in register
    // order, are found through one index, so a saved letter writes no more
    // keys for its receiver than it did before a kind's look-up was added.
    void an_older_database_keeps_one_receiver_index_data()
    {
        QTest::addColumn<QStringList>("old_names");
        QTest::addColumn<bool>("at_login");
        // Two starting layouts, each upgraded both ways, make four rows. Every row names
        // company_receiver_code, which the test always creates.
        for (const bool at_login : {false, true}) {
            const char* how = at_login ? "the login's upgrade" : "a full upgrade";
            QTest::addRow("the code alone, %s", how) << QStringList{QStringLiteral("company_receiver_code")} << at_login;
            QTest::addRow("the code and the kind's look-up, %s", how)
                << QStringList{QStringLiteral("company_receiver_code"), QStringLiteral("company_kind_receiver_code")}
                << at_login;
        }
    }

    void an_older_database_keeps_one_receiver_index()
    {
        QFETCH(QStringList, old_names);
        QFETCH(bool, at_login);
        const QString current = QStringLiteral("company_receiver_kind");
        const std::vector<index_def> older = {{QStringLiteral("company_receiver_code"), {"company", "gir"}, false, false},
                                              {QStringLiteral("company_kind_receiver_code"),
                                               {"company", "no_sanad", "gir", "daftar_num"},
                                               false,
                                               false}};
        // Creates the first old index and drops the current one, so the database begins with the
        // older look-up alone.
        auto conn = older_database(letters, older.front(), current);
        const dialect& sql = conn->sql();
        // Adds the second old index if the row asks for it. The first is skipped because
        // older_database() has already made it, and creating the same index twice would fail.
        for (const index_def& index : older)
            if (old_names.contains(index.name) && index.name != older.front().name)
                for (const QString& statement : sql.create_index_sql(letters, index))
                    conn->exec(statement);
        // Confirms the starting point: with the current index absent here, its presence after the
        // upgrade can only be the upgrade's work.
        QVERIFY(!sql.index_exists(*conn, letters, current));

        upgrade(*conn, at_login);

        // Both old names are checked in every row, even where just the first was created, since
        // neither may exist once the upgrade is done.
        for (const index_def& index : older)
            QVERIFY2(!sql.index_exists(*conn, letters, index.name), qPrintable(index.name));
        QVERIFY(sql.index_exists(*conn, letters, current));
        QVERIFY(plan_table_layouts(*conn).empty());
    }
};

KAVON_DB_TEST_MAIN(tst_flag_indexes)
#include "tst_flag_indexes.moc"
