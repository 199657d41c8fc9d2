/*
 * Runs statements through one connection and its dialect against a real database, checking what is
 * bound and read back, what is refused, and what a transaction leaves behind. The connection and
 * the table sample_log are made once and shared by the tests, which run in the order they are
 * declared. Nothing empties the table between tests, so each one works on serials of its own and
 * some delete what they wrote. The later tests turn to the dialect: the catalogue, temporary
 * tables, renaming, upsert, and the Persian order of names in the engine and in memory.
 */
#include <QCollator>
#include <QSqlQuery>
#include <algorithm>
#include <QTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/sqlite_extras.h"
#include "tests/support/test_database.h"

using namespace kavon;

// Serials in use: 1 and 30 stay in the table, 3 and 4 are deleted again, 2, 10, 11, 20 and 21 must
// not land, and 40 to 42 serve two tests. A new test should take other numbers below 40, or delete
// its rows, because persian_collation_orders_names reads everything from 40 up.
class tst_connection : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    // Serves twice: initTestCase creates the table from it, and catalogue_matches_declaration
    // compares the engine's catalogue with it. Defaults are SQL text, so a string carries its own
    // quotes and a number does not. The width of five and the tinyint are what the refusal tests
    // lean on.
    static table_def sample_table()
    {
        table_def t;
        t.name = QStringLiteral("sample_log");
        t.columns = {
            {QStringLiteral("serial"), column_type::parse(QStringLiteral("int")), false, {}, true},
            {QStringLiteral("name"), column_type::parse(QStringLiteral("varchar(5)")), true, QStringLiteral("''"), true},
            {QStringLiteral("datetime"), column_type::parse(QStringLiteral("char(10)")), true, QStringLiteral("'    /  /  '"), false},
            {QStringLiteral("amount"), column_type::parse(QStringLiteral("bigint")), true, QStringLiteral("-1"), false},
            {QStringLiteral("company"), column_type::parse(QStringLiteral("tinyint")), true, QStringLiteral("0"), false},
        };
        t.indexes = {{QStringLiteral("serial"), {QStringLiteral("serial")}, false}};
        return t;
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        // The dialect may need several statements for one table, its index among them, so they are
        // run in the order given.
        for (const QString& sql : conn->sql().create_table_sql(sample_table()))
            conn->exec(sql);
    }

    void bound_values_round_trip()
    {
        transaction tx(*conn);
        // The name holds a quote, which would end a literal if it were pasted into the statement;
        // bound, it comes back unchanged. The columns left out here take the defaults read below.
        conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name) VALUES (?, ?)"), {1, QStringLiteral("ن'ام")});
        tx.commit();
        QCOMPARE(conn->scalar(QStringLiteral("SELECT name FROM sample_log WHERE serial = ?"), {1}).toString(),
                 QStringLiteral("ن'ام"));
        // Defaults as declared, including a negative number.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT datetime FROM sample_log WHERE serial = 1")).toString(),
                 QStringLiteral("    /  /  "));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT amount FROM sample_log WHERE serial = 1")).toLongLong(), -1LL);
    }

    // Rows read as texts: Persian text as UTF-8, a NULL as an empty text,
    // numbers as the engine writes them, the values bound; a statement
    // that fails throws and leaves the connection usable.
    void rows_read_as_texts()
    {
        conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name, amount) VALUES (?, ?, ?)"),
                   {40, QStringLiteral("نامه"), -12});
        conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name, amount) VALUES (?, ?, ?)"),
                   {41, QStringLiteral("x"), 9000000000LL});
        QStringList read;
        // Parameters bind in the order of their marks, so the first value belongs to NULLIF in the
        // select list and the other two to the range. NULLIF turns the name of row 41, "x", into
        // NULL.
        conn->read_texts(QStringLiteral("SELECT serial, NULLIF(name, ?), amount FROM sample_log WHERE serial >= ? AND "
                                        "serial <= ? ORDER BY serial"),
                         {QStringLiteral("x"), 40, 41}, [&](const std::string_view* values, int columns) {
                             QStringList row;
                             for (int c = 0; c < columns; ++c)
                                 row << QString::fromUtf8(values[c].data(), qsizetype(values[c].size()));
                             read << row.join(u'|');
                         });
        // Row 41 shows the NULL as nothing between the two bars, and its amount, beyond 32 bits,
        // keeps all its digits.
        QCOMPARE(read, (QStringList{QStringLiteral("40|نامه|-12"), QStringLiteral("41||9000000000")}));
        QVERIFY_THROWS_EXCEPTION(db_error, conn->read_texts(QStringLiteral("SELECT no_such_column FROM sample_log"), {},
                                                            [](const std::string_view*, int) {}));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT amount FROM sample_log WHERE serial = ?"), {40}).toLongLong(), -12LL);
        // These serials are used again by persian_collation_orders_names, whose list would
        // otherwise hold the two names written here.
        conn->exec(QStringLiteral("DELETE FROM sample_log WHERE serial >= 40 AND serial <= 41"));
    }

    void over_long_text_is_refused()
    {
        // Six letters against a width of five. The five accepted below take ten bytes in UTF-8, so
        // a check that counted bytes would refuse them.
        QVERIFY_THROWS_EXCEPTION(db_error,
            conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name) VALUES (?, ?)"), {2, QStringLiteral("شششششش")}));
        // scalar gives an invalid value when no row matches, which the tests here use to show that
        // a row is absent.
        QVERIFY(!conn->scalar(QStringLiteral("SELECT 1 FROM sample_log WHERE serial = 2")).isValid());
        // Exactly the width is fine, counted in characters not bytes.
        conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name) VALUES (?, ?)"), {3, QStringLiteral("ششششش")});
        conn->exec(QStringLiteral("DELETE FROM sample_log WHERE serial = 3"));
    }

    void tinyint_range_is_enforced()
    {
        // Both sides of the range are tried, 256 and -1, and then 255 as the highest value that
        // fits. The refused rows do not land, so serial 4 is free for the last insert.
        QVERIFY_THROWS_EXCEPTION(db_error,
            conn->exec(QStringLiteral("INSERT INTO sample_log (serial, company) VALUES (?, ?)"), {4, 256}));
        QVERIFY_THROWS_EXCEPTION(db_error,
            conn->exec(QStringLiteral("INSERT INTO sample_log (serial, company) VALUES (?, ?)"), {4, -1}));
        conn->exec(QStringLiteral("INSERT INTO sample_log (serial, company) VALUES (?, ?)"), {4, 255});
        conn->exec(QStringLiteral("DELETE FROM sample_log WHERE serial = 4"));
    }

    void aborted_transaction_leaves_nothing()
    {
        try {
            // The transaction lives inside the try block, so the exception from the second insert
            // destroys it before commit is reached, and that undoes the first insert.
            transaction tx(*conn);
            conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name) VALUES (?, ?)"), {10, QStringLiteral("a")});
            conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name) VALUES (?, ?)"), {11, QStringLiteral("toolong")});
            tx.commit();
            QFAIL("the second insert must fail");
        } catch (const db_error&) {
        }
        // A depth left above zero would make the next test's transaction a nested one, with
        // nothing committed at its end.
        QCOMPARE(conn->transaction_depth(), 0);
        QVERIFY(!conn->scalar(QStringLiteral("SELECT 1 FROM sample_log WHERE serial = 10")).isValid());
    }

    void nested_failure_rolls_back_outer()
    {
        // The lambda ends without an exception, so the false result can come only from the inner
        // transaction. That one is destroyed at the lambda's closing brace, uncommitted, before
        // the outer unit is concluded, and row 20 of the outer unit is lost along with row 21.
        bool ok = run_in_transaction(*conn, [&] {
            conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name) VALUES (?, ?)"), {20, QStringLiteral("a")});
            transaction inner(*conn);
            conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name) VALUES (?, ?)"), {21, QStringLiteral("b")});
            // inner left without commit: the whole unit must not land
        });
        QVERIFY(!ok);
        QVERIFY(!conn->scalar(QStringLiteral("SELECT 1 FROM sample_log WHERE serial IN (20, 21)")).isValid());
    }

    void catalogue_matches_declaration()
    {
        const table_def t = sample_table();
        const catalogue cat = conn->sql().read_catalogue(*conn);
        const auto it = cat.find(QStringLiteral("sample_log"));
        // A failed check returns from the test, so the iterator is not used when the table is
        // missing; the count of columns is compared next for the same reason, as the loop indexes
        // both lists.
        QVERIFY(it != cat.end());
        QCOMPARE(int(it->second.columns.size()), int(t.columns.size()));
        for (size_t i = 0; i < t.columns.size(); ++i) {
            QCOMPARE(it->second.columns[i].name.toLower(), t.columns[i].name.toLower());
            // The dialect judges whether the two columns are the same, not a comparison of texts;
            // on a mismatch the message shows the type and default that were read from the engine.
            QVERIFY2(conn->sql().same_column(t.columns[i], it->second.columns[i]),
                     qPrintable(it->second.columns[i].type + u' ' + it->second.columns[i].default_sql));
        }
        QVERIFY(it->second.indexes.contains(QStringLiteral("serial")));
        QVERIFY(conn->sql().index_exists(*conn, QStringLiteral("sample_log"), QStringLiteral("serial")));
        // Table and column are asked for in another case than declared: the lookup has to ignore
        // case.
        QVERIFY(conn->sql().column_exists(*conn, QStringLiteral("SAMPLE_LOG"), QStringLiteral("Name")));
    }

    // A statement that changes more of the year than the engine keeps of
    // its journal in memory (many rows put among those an indexed table
    // already holds, inside a transaction) is written whole, not refused
    // as a full disk.
    void a_large_statement_outgrows_its_journal_in_memory()
    {
        conn->exec(QStringLiteral("CREATE TABLE wide_rows (serial bigint NOT NULL, word varchar(300) NOT NULL)"));
        conn->exec(QStringLiteral("CREATE INDEX wide_rows__word ON wide_rows (word)"));
        // The words fall all over the index, so that each round changes
        // most of the pages the rounds before it wrote.
        const QString tail(250, QLatin1Char('w'));
        // Each round adds 60,000 rows, with serials from 1, 100001 and 200001. The number in a
        // word is (i * 7919 + from) % 100003: in the first round i = 1 gives 7919 and i = 13 gives
        // 2944, so neighbouring rows land far apart in the index. With the tail of 250 letters a
        // word has at most 256 characters, within the 300 declared.
        for (int round = 0; round < 3; ++round) {
            const QString from = QString::number(round * 100000);
            // One transaction per round, so that the later rounds change pages already committed
            // by the earlier ones.
            transaction tx(*conn);
            conn->exec(QStringLiteral("INSERT INTO wide_rows (serial, word) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                      "SELECT i + 1 FROM n WHERE i < 60000) SELECT ") + from
                       + QStringLiteral(" + i, CAST((i * 7919 + ") + from + QStringLiteral(") % 100003 AS varchar(10)) || '")
                       + tail + QStringLiteral("' FROM n"));
            tx.commit();
        }
        // Three rounds of 60,000 rows.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM wide_rows")).toInt(), 180000);
        conn->exec(QStringLiteral("DROP TABLE wide_rows"));
    }

    void temp_table_and_rename()
    {
        const dialect& d = conn->sql();
        const table_def t = sample_table();
        // Built from the same columns as sample_log but a table of its own, so serial 1 here does
        // not meet the row of that serial stored there.
        conn->exec(d.create_temp_table_sql(QStringLiteral("work_sample"), t.columns));
        conn->exec(QStringLiteral("INSERT INTO work_sample (serial, name) VALUES (?, ?)"), {1, QStringLiteral("a")});
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM work_sample")).toInt(), 1);
        // A staged row obeys the same widths as a stored one.
        QVERIFY_THROWS_EXCEPTION(db_error,
            conn->exec(QStringLiteral("INSERT INTO work_sample (serial, name) VALUES (?, ?)"), {2, QStringLiteral("toolong")}));

        conn->exec(QStringLiteral("CREATE TABLE renamed_probe (old_name int)"));
        conn->exec(d.rename_column_sql(QStringLiteral("renamed_probe"), QStringLiteral("old_name"), QStringLiteral("new_name")));
        // Both names are checked, since a new column added beside the old one would pass the first
        // check alone.
        QVERIFY(d.column_exists(*conn, QStringLiteral("renamed_probe"), QStringLiteral("new_name")));
        QVERIFY(!d.column_exists(*conn, QStringLiteral("renamed_probe"), QStringLiteral("old_name")));
    }

    void upsert_updates_or_inserts()
    {
        const dialect& d = conn->sql();
        // The first list holds the key and the second the values to set. No row has serial 30 yet,
        // so this call inserts; the next finds the row and changes its name. The count of 1 rules
        // out a second insert.
        d.upsert(*conn, QStringLiteral("sample_log"), {{QStringLiteral("serial"), 30}}, {{QStringLiteral("name"), QStringLiteral("x")}});
        d.upsert(*conn, QStringLiteral("sample_log"), {{QStringLiteral("serial"), 30}}, {{QStringLiteral("name"), QStringLiteral("y")}});
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM sample_log WHERE serial = 30")).toInt(), 1);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT name FROM sample_log WHERE serial = 30")).toString(), QStringLiteral("y"));
    }

    void persian_collation_orders_names()
    {
        QVERIFY(conn->sql().has_persian_collation(*conn));
        // "پ" sorts after "ب" and before "ت" in Persian order, although its
        // code point is above both.
        for (auto [serial, name] : {std::pair{40, u"ت"}, {41, u"پ"}, {42, u"ب"}})
            conn->exec(QStringLiteral("INSERT INTO sample_log (serial, name) VALUES (?, ?)"), {serial, QString::fromUtf16(name)});
        // The names went in as ت, پ, ب, the reverse of what is expected, and plain code points
        // would give ب, ت, پ. Neither the order of insertion nor a binary comparison can therefore
        // pass.
        const auto rows = conn->rows(QStringLiteral("SELECT name FROM sample_log WHERE serial >= 40 ORDER BY ")
                                     + conn->sql().persian_order(QStringLiteral("name")));
        QStringList names;
        for (const auto& r : rows)
            names << r.at(0).toString();
        QCOMPARE(names, (QStringList{QStringLiteral("ب"), QStringLiteral("پ"), QStringLiteral("ت")}));
    }

    void server_now_is_one_read()
    {
        const QString now = conn->scalar(conn->sql().server_now_sql()).toString();
        // Ten characters of date, a space and eight of time: a fraction of a second or a zone
        // after them would fail here.
        QCOMPARE(now.size(), 19);
        QVERIFY(QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    }

    // Two of the long names are alike for 299 characters and differ in the last, so a comparison
    // that cut them short would see them as equal.
    void persian_collation_matches_the_in_memory_order()
    {
        // The engine's order of names is the order lists are sorted in
        // memory: short and long names (past any stack buffer), both forms
        // of kaf and yeh, blanks, digits, Latin letters, the empty text.
        QStringList names{QStringLiteral("ت"), QStringLiteral("پ"), QStringLiteral("ب"), QStringLiteral("ک"),
                          QStringLiteral("ي"), QStringLiteral("ی"), QStringLiteral("آب"), QStringLiteral("اب"),
                          QStringLiteral("ا"), QStringLiteral("دفتر تهران"), QStringLiteral("دفتر  تهران"),
                          QStringLiteral("دفترتهران"), QStringLiteral("Zebra"), QStringLiteral("apple"),
                          QStringLiteral("123"), QStringLiteral("۱۲۴"), QString(), QStringLiteral("ژاله"),
                          QStringLiteral("گل"), QStringLiteral("چای"), QStringLiteral("ه"), QStringLiteral("و"),
                          QString(300, QChar(0x067E)), QString(299, QChar(0x067E)) + QStringLiteral("ب"),
                          QString(600, QChar(0x0628)) + QStringLiteral("الف")};
        // The width leaves room for the longest name, 603 characters.
        conn->exec(conn->sql().create_temp_table_sql(
            QStringLiteral("work_collation"),
            {{QStringLiteral("id"), column_type::parse(QStringLiteral("int")), false, {}, false},
             {QStringLiteral("name"), column_type::parse(QStringLiteral("varchar(1000)")), false, {}, false}}));
        for (int i = 0; i < names.size(); ++i)
            conn->exec(QStringLiteral("INSERT INTO work_collation (id, name) VALUES (?, ?)"), {i, names.at(i)});
        QStringList ordered;
        for (const auto& r : conn->rows(QStringLiteral("SELECT name FROM work_collation ORDER BY ")
                                        + conn->sql().persian_order(QStringLiteral("name"))))
            ordered << r.at(0).toString();

        const QCollator collator = persian_collator();
        std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        // Names of equal rank could come out in either order from std::sort and from the engine,
        // and the final comparison would then depend on chance. The list is sorted, so comparing
        // neighbours is enough to find such a pair.
        for (int i = 1; i < names.size(); ++i)
            QVERIFY2(collator.compare(names.at(i - 1), names.at(i)) != 0,
                     qPrintable(QStringLiteral("one rank: %1 | %2").arg(names.at(i - 1), names.at(i))));
        QCOMPARE(ordered, names);
    }
};

KAVON_DB_TEST_MAIN(tst_connection)
#include "tst_connection.moc"
