// A connection keeps the statements it prepared and runs them again: each
// text is prepared once, results read side by side stay apart, a failed
// statement and a changed table layout leave the connection sound, and a
// new link to the server starts with nothing kept.
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QSqlDriver>
#include <cstdio>
#include <libpq-fe.h>

#include "database/connection.h"
#include "database/dialect.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_kept_statements : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    static QString name_of(int serial) { return QStringLiteral("نام %1").arg(serial); }

    void make_layout_probe(connection& on)
    {
        on.exec(QStringLiteral("DROP TABLE IF EXISTS layout_probe"));
        on.exec(QStringLiteral("CREATE TABLE layout_probe (serial integer NOT NULL, name varchar(20) NOT NULL)"));
        on.exec(QStringLiteral("INSERT INTO layout_probe (serial, name) VALUES (?, ?)"), {1, QStringLiteral("یک")});
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        conn->exec(QStringLiteral("CREATE TABLE kept_probe (serial integer NOT NULL, name varchar(20) NOT NULL)"));
        transaction tx(*conn);
        for (int serial = 1; serial <= 5; ++serial)
            conn->exec(QStringLiteral("INSERT INTO kept_probe (serial, name) VALUES (?, ?)"), {serial, name_of(serial)});
        tx.commit();
    }

    void a_repeated_statement_is_prepared_once()
    {
        const QString read = QStringLiteral("SELECT name FROM kept_probe WHERE serial = ?");
        const QString write = QStringLiteral("UPDATE kept_probe SET name = ? WHERE serial = ?");
        const qint64 before = conn->prepared_count();
        for (int round = 0; round < 3; ++round) {
            for (int serial = 1; serial <= 5; ++serial) {
                QCOMPARE(conn->scalar(read, {serial}).toString(), name_of(serial));
                QCOMPARE(conn->exec(write, {name_of(serial), serial}).numRowsAffected(), 1);
            }
        }
        QVERIFY(!conn->scalar(read, {99}).isValid());
        QCOMPARE(conn->prepared_count() - before, 2);
    }

    // A caller still holding a result while it runs the same text again
    // gets a second result that leaves the first as it was.
    void the_same_statement_held_twice_at_once()
    {
        const QString read = QStringLiteral("SELECT serial, name FROM kept_probe WHERE serial = ?");
        QSqlQuery first = conn->exec(read, {1});
        QVERIFY(first.next());
        QSqlQuery second = conn->exec(read, {2});
        QVERIFY(second.next());
        QCOMPARE(second.value(1).toString(), name_of(2));
        QCOMPARE(first.value(0).toInt(), 1);
        QCOMPARE(first.value(1).toString(), name_of(1));
        first = QSqlQuery();
        second = QSqlQuery();
        // Both let go: the text runs again from the kept statement.
        const qint64 before = conn->prepared_count();
        QCOMPARE(conn->scalar(read, {3}).toInt(), 3);
        QCOMPARE(conn->prepared_count(), before);
    }

    // A statement that fails inside a transaction ends that transaction
    // (on PostgreSQL the server refuses all else until it is rolled back);
    // the kept statements are still good for the next one and outside it.
    void a_failed_statement_in_a_transaction_leaves_them_sound()
    {
        const QString insert = QStringLiteral("INSERT INTO kept_probe (serial, name) VALUES (?, ?)");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM kept_probe WHERE serial >= ?");
        // Sent twice: a text is kept from its second run on.
        QCOMPARE(conn->scalar(count, {100}).toInt(), 0);
        QCOMPARE(conn->scalar(count, {100}).toInt(), 0);
        const qint64 before = conn->prepared_count();
        bool refused = false;
        try {
            transaction tx(*conn);
            conn->exec(insert, {100, QStringLiteral("الف")});
            conn->exec(insert, {101, QVariant()});   // no name: refused
            tx.commit();
        } catch (const db_error&) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(conn->scalar(count, {100}).toInt(), 0);
        {
            transaction tx(*conn);
            conn->exec(insert, {102, QStringLiteral("ب")});
            QCOMPARE(conn->scalar(count, {100}).toInt(), 1);
            tx.commit();
        }
        conn->exec(insert, {103, QStringLiteral("ج")});
        QCOMPARE(conn->scalar(count, {100}).toInt(), 2);
        QCOMPARE(conn->prepared_count(), before);   // both kept since the table was filled
        conn->exec(QStringLiteral("DELETE FROM kept_probe WHERE serial >= ?"), {100});
    }

    void a_changed_layout_is_read_as_it_now_is_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<bool>("made_anew");
        QTest::newRow("a column added here") << false << false;
        QTest::newRow("a column added by another station") << true << false;
        QTest::newRow("the table made anew by another station") << true << true;
    }

    // A statement kept for a table whose columns then change answers with
    // the table's new columns, never with the old shape (the SQLite driver
    // read such a result past its end when another connection had made
    // the change). Inside a
    // transaction the server may refuse it once; the next run answers.
    void a_changed_layout_is_read_as_it_now_is()
    {
        QFETCH(bool, elsewhere);
        QFETCH(bool, made_anew);
        make_layout_probe(*conn);
        const QString read = QStringLiteral("SELECT * FROM layout_probe WHERE serial = ?");
        QCOMPARE(conn->exec(read, {1}).record().count(), 2);

        std::unique_ptr<connection> other = elsewhere ? connection::open(conn->params()) : nullptr;
        connection& changer = elsewhere ? *other : *conn;
        if (made_anew) {
            changer.exec(QStringLiteral("DROP TABLE layout_probe"));
            changer.exec(QStringLiteral("CREATE TABLE layout_probe (serial integer NOT NULL, extra varchar(5),"
                                        " name varchar(20) NOT NULL)"));
            changer.exec(QStringLiteral("INSERT INTO layout_probe (serial, extra, name) VALUES (?, ?, ?)"),
                         {1, QStringLiteral("x"), QStringLiteral("یک")});
        } else {
            changer.exec(QStringLiteral("ALTER TABLE layout_probe ADD COLUMN extra varchar(5)"));
        }
        {
            QSqlQuery now = conn->exec(read, {1});
            QVERIFY(now.next());
            QCOMPARE(now.record().count(), 3);
            QCOMPARE(now.value(QStringLiteral("name")).toString(), QStringLiteral("یک"));
        }

        // Once more under a transaction of this connection.
        changer.exec(QStringLiteral("ALTER TABLE layout_probe ADD COLUMN more integer"));
        try {
            transaction tx(*conn);
            QSqlQuery now = conn->exec(read, {1});
            QVERIFY(now.next());
            QCOMPARE(now.record().count(), 4);
            tx.commit();
        } catch (const db_error&) {
            // Refused once, inside the transaction only.
        }
        QSqlQuery after = conn->exec(read, {1});
        QVERIFY(after.next());
        QCOMPARE(after.record().count(), 4);
    }

    // A result read in part and let go leaves nothing open on the table:
    // it can be dropped at once.
    void a_result_let_go_leaves_the_table_free()
    {
        make_layout_probe(*conn);
        conn->exec(QStringLiteral("INSERT INTO layout_probe (serial, name) VALUES (?, ?)"), {2, QStringLiteral("دو")});
        {
            QSqlQuery some = conn->exec(QStringLiteral("SELECT name FROM layout_probe WHERE serial > ?"), {0});
            QVERIFY(some.next());
        }
        conn->exec(QStringLiteral("DROP TABLE layout_probe"));
        QVERIFY(!conn->sql().table_exists(*conn, QStringLiteral("layout_probe")));
    }

    void kept_statements_are_bounded()
    {
        const int texts = connection::kept_statements + 20;
        // Each text sent twice: a text is kept from its second run on.
        for (int i = 0; i < texts; ++i)
            for (int run = 0; run < 2; ++run)
                QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) + %1 FROM kept_probe WHERE serial > ?").arg(i), {0})
                             .toInt(),
                         5 + i);
        QVERIFY(conn->kept_count() <= connection::kept_statements);
        // The latest are the ones kept.
        const qint64 before = conn->prepared_count();
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) + %1 FROM kept_probe WHERE serial > ?").arg(texts - 1),
                              {0})
                     .toInt(),
                 5 + texts - 1);
        QCOMPARE(conn->prepared_count(), before);
    }

    // After the server ended the session, the new link prepares its
    // statements anew and answers as before.
    void a_new_link_prepares_anew()
    {
        if (conn->engine() != engine_kind::postgres)
            QSKIP("a file database keeps its link");
        const QString read = QStringLiteral("SELECT name FROM kept_probe WHERE serial = ?");
        QCOMPARE(conn->scalar(read, {2}).toString(), name_of(2));
        const qint64 pid = conn->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        auto admin = connection::open(conn->params());
        QVERIFY(admin->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
        QElapsedTimer waited;
        waited.start();
        while (admin->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0) {
            QVERIFY(waited.elapsed() < 10000);
            QThread::msleep(20);
        }
        QVERIFY_THROWS_EXCEPTION(db_error, conn->scalar(read, {2}));
        QVERIFY(conn->lost());
        const qint64 before = conn->prepared_count();
        QCOMPARE(conn->scalar(read, {3}).toString(), name_of(3));
        QCOMPARE(conn->prepared_count() - before, 1);
        QCOMPARE(conn->scalar(read, {4}).toString(), name_of(4));
        QCOMPARE(conn->prepared_count() - before, 1);
    }

    // Round trips to the server of each run of `sql`, counted from what the
    // connection's link sends (a simple query or a bound statement's sync
    // each wait for the server's answer).
    static QList<int> round_trips(connection& on, const QString& sql, const QVariantList& params, int runs)
    {
        PGconn* link = *static_cast<PGconn* const*>(on.db().driver()->handle().constData());
        QList<int> trips;
        for (int run = 0; run < runs; ++run) {
            char* text = nullptr;
            size_t size = 0;
            FILE* trace = open_memstream(&text, &size);
            PQtrace(link, trace);
            PQsetTraceFlags(link, PQTRACE_SUPPRESS_TIMESTAMPS);
            on.exec(sql, params);
            PQuntrace(link);
            std::fclose(trace);
            int sent = 0;
            for (const QByteArray& line : QByteArray(text, qsizetype(size)).split('\n')) {
                const QList<QByteArray> fields = line.split('\t');
                if (fields.value(0) == "F" && (fields.value(2) == "Query" || fields.value(2) == "Sync"))
                    ++sent;
            }
            std::free(text);
            trips << sent;
        }
        return trips;
    }

    // A statement sent once goes unprepared, its values bound: one round
    // trip, where preparing, running and letting it go took three. A text
    // sent again is prepared on its second run and then runs in one.
    void a_statement_sent_once_is_not_prepared_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QList<int>>("trips");
        QTest::newRow("a delete of a company's rows sent once")
            << QStringLiteral("DELETE FROM kept_probe WHERE serial = ? AND serial > 1000") << QVariantList{7}
            << QList<int>{1};
        QTest::newRow("a read sent once") << QStringLiteral("SELECT name, serial FROM kept_probe WHERE serial = ?")
                                          << QVariantList{2} << QList<int>{1};
        QTest::newRow("a write sent three times") << QStringLiteral("UPDATE kept_probe SET name = name WHERE serial = ?")
                                                  << QVariantList{3} << QList<int>{1, 2, 1};
    }
    void a_statement_sent_once_is_not_prepared()
    {
        if (conn->engine() != engine_kind::postgres)
            QSKIP("a file database prepares in the program: no round trips");
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QList<int>, trips);
        const qint64 sent = conn->statement_count();
        QCOMPARE(round_trips(*conn, sql, params, int(trips.size())), trips);
        QCOMPARE(conn->statement_count() - sent, qint64(trips.size()));
    }

    // The values a statement reads are the same whether it was sent
    // unprepared (its first run) or prepared (its second).
    void a_statement_sent_once_reads_as_a_kept_one_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("integer") << QStringLiteral("CAST(? AS integer)") << QVariant(-42);
        QTest::newRow("bigint") << QStringLiteral("CAST(? AS bigint)") << QVariant(qint64(9000000000000LL));
        QTest::newRow("persian text") << QStringLiteral("CAST(? AS varchar(40))") << QVariant(QStringLiteral("نام يك"));
        QTest::newRow("null text") << QStringLiteral("CAST(? AS varchar(40))") << QVariant();
        QTest::newRow("amount") << QStringLiteral("CAST(? AS numeric(18,3))") << QVariant(1234.5);
        QTest::newRow("real") << QStringLiteral("CAST(? AS double precision)") << QVariant(0.25);
        QTest::newRow("bytes") << QStringLiteral("CAST(? AS bytea)") << QVariant(QByteArray("\x00\x01\xff page", 8));
    }
    void a_statement_sent_once_reads_as_a_kept_one()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, value);
        if (conn->engine() == engine_kind::sqlite && expression.contains(QLatin1String("bytea")))
            expression = QStringLiteral("?");
        // A text of its own each row, so that its first run is its first.
        const QString sql = QStringLiteral("SELECT %1, serial FROM kept_probe WHERE serial = 1 AND '%2' <> ''")
                                .arg(expression, QLatin1String(QTest::currentDataTag()));
        std::vector<QVariantList> read;
        for (int run = 0; run < 2; ++run) {
            QSqlQuery q = conn->exec(sql, {value});
            QVERIFY(q.next());
            read.push_back({q.value(0), q.value(1), q.isNull(0)});
            QCOMPARE(q.record().fieldName(1), QStringLiteral("serial"));
            QVERIFY(!q.next());
        }
        QCOMPARE(read[0].at(0).metaType(), read[1].at(0).metaType());
        QCOMPARE(read[0], read[1]);
        QCOMPARE(read[0].at(2).toBool(), value.isNull());
        if (!value.isNull() && value.typeId() == QMetaType::QByteArray)
            QCOMPARE(read[0].at(0).toByteArray(), value.toByteArray());
        else if (!value.isNull())
            QCOMPARE(read[0].at(0).toString(), value.toString());
        QCOMPARE(read[0].at(1).toInt(), 1);
    }

    // An unprepared read left half read gives the link to the next
    // statement, and keeps the row it stood on.
    void a_read_left_half_read_frees_the_link()
    {
        QSqlQuery first = conn->exec(QStringLiteral("SELECT serial, name FROM kept_probe WHERE serial >= ? ORDER BY serial"), {1});
        QVERIFY(first.next());
        QCOMPARE(conn->scalar(QStringLiteral("SELECT name FROM kept_probe WHERE serial = ? AND 1 = 1"), {4}).toString(),
                 name_of(4));
        QCOMPARE(first.value(0).toInt(), 1);
        QCOMPARE(first.value(1).toString(), name_of(1));
        {
            transaction tx(*conn);
            QSqlQuery inside = conn->exec(QStringLiteral("SELECT serial FROM kept_probe WHERE serial >= ? AND 2 = 2"), {1});
            QVERIFY(inside.next());
        }
        QCOMPARE(conn->transaction_depth(), 0);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kept_probe WHERE serial <= ? AND 3 = 3"), {5}).toInt(), 5);
    }
};

KAVON_DB_TEST_MAIN(tst_kept_statements)
#include "tst_kept_statements.moc"
