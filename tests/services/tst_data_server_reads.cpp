/*
 * Checks two helpers that read from the database server: server_date_time, which gives the
 * server's clock as a Persian date and time, and column_list, which gives a table's column names
 * as sorted, comma-separated text. The tests share one connection to a fresh database, and the
 * column test creates its own tables.
 */
#include <QApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "services/data/persian_date.h"
#include "services/data/text_helpers.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_data_server_reads : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    // Takes the date from the server's clock, not the local one, and keeps the first ten
    // characters, yyyy/mm/dd.
    QString server_persian_date()
    {
        const QString now = conn->scalar(conn->sql().server_now_sql()).toString();
        return persian_stamp(now).left(10);
    }

private slots:
    void initTestCase() { conn = test::fresh_database(); }

    void stamp_is_the_servers_date_and_time()
    {
        // The date is read on both sides of the call because midnight may pass in between; the
        // stamp must match one of them.
        const QString before = server_persian_date();
        const QString stamp = server_date_time(*conn);
        const QString after = server_persian_date();
        // Ten for the date, two blanks, eight for the time and one trailing blank.
        QCOMPARE(stamp.size(), 21);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}  \\d{2}:\\d{2}:\\d{2} $")).match(stamp).hasMatch(),
                 qPrintable(stamp));
        QVERIFY(stamp.left(10) == before || stamp.left(10) == after);
        QVERIFY(date_text_problem(stamp.left(10)).isEmpty());
    }

    void lists_columns_by_name_without_row_ids()
    {
        table_def t;
        t.name = QStringLiteral("copy_source");
        // ROWGUID must be missing from the list in either letter case; the second table spells it
        // in lower case.
        for (const char* name : {"zeta", "Alpha", "ROWGUID", "mid"})
            t.columns.push_back({QString::fromLatin1(name), column_type::parse(QStringLiteral("int")), false, {}, false});
        for (const QString& sql : conn->sql().create_table_sql(t))
            conn->exec(sql);

        // Names come back as the engine keeps them; the order ignores case.
        QCOMPARE(column_list(*conn, QStringLiteral("copy_source")).toLower(), QStringLiteral("alpha,mid,zeta"));
        QCOMPARE(column_list(*conn, QStringLiteral("COPY_SOURCE")).toLower(), QStringLiteral("alpha,mid,zeta"));

        t.name = QStringLiteral("copy_target");
        t.columns = {{QStringLiteral("rowguid"), column_type::parse(QStringLiteral("int")), false, {}, false},
                     {QStringLiteral("b"), column_type::parse(QStringLiteral("int")), false, {}, false},
                     {QStringLiteral("a"), column_type::parse(QStringLiteral("int")), false, {}, false}};
        for (const QString& sql : conn->sql().create_table_sql(t))
            conn->exec(sql);
        QCOMPARE(column_list(*conn, QStringLiteral("copy_target")), QStringLiteral("a,b"));

        QCOMPARE(column_list(*conn, QStringLiteral("no_such_table")), QString());
        // A name is only looked up, never run.
        QCOMPARE(column_list(*conn, QStringLiteral("copy_target; DROP TABLE copy_target")), QString());
        // Had the text above been run as SQL, the table would be gone by now.
        QVERIFY(conn->sql().table_exists(*conn, QStringLiteral("copy_target")));
    }
};

KAVON_DB_TEST_MAIN(tst_data_server_reads)
#include "tst_data_server_reads.moc"
