#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "services/data_root.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;

// A save as a screen runs it: one transaction, errors to the reporter.
class tst_data_lost_connection : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;
    test::dialogue_recorder dialogues;
    QStringList& shown = dialogues.shown;

    bool save(int serial, const QVariant& name)
    {
        return run_in_transaction(*conn, [&] {
            conn->exec(QStringLiteral("INSERT INTO lost_probe (serial, name) VALUES (?, ?)"), {serial, name});
        });
    }

    // Rows of a serial as another station sees them.
    int count_elsewhere(int serial)
    {
        auto other = connection::open(conn->params());
        return other->scalar(QStringLiteral("SELECT COUNT(*) FROM lost_probe WHERE serial = ?"), {serial}).toInt();
    }

    // What an administrator does from the server: end our session there.
    void cut_from_the_server()
    {
        const qint64 pid = conn->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        auto admin = connection::open(conn->params());
        QVERIFY(admin->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
        QElapsedTimer waited;
        waited.start();
        while (admin->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0) {
            QVERIFY(waited.elapsed() < 10000);
            QThread::msleep(20);
        }
    }

private slots:
    void initTestCase()
    {
        data_root::set(test::temp_data_root());
        install_error_reporter();
        dialogues.start();
        conn = test::fresh_database();
        conn->exec(QStringLiteral("CREATE TABLE lost_probe (serial integer NOT NULL, name varchar(20) NOT NULL)"));
    }

    void init() { shown.clear(); }

    void a_failing_statement_is_not_a_lost_connection()
    {
        QVERIFY(save(1, QStringLiteral("a")));
        QVERIFY(!save(2, QVariant()));   // NULL where the column refuses it
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first() != connection_lost_message());
        QVERIFY(!conn->lost());
        QVERIFY(save(3, QStringLiteral("c")));
        QCOMPARE(shown.size(), 1);
    }

    void a_cut_connection_is_said_once_and_the_next_save_reconnects()
    {
        if (conn->engine() == engine_kind::sqlite)
            QSKIP("a file database has no server connection to cut");
        QVERIFY(save(10, QStringLiteral("a")));
        cut_from_the_server();

        // The first action meets the cut: said once, in plain words.
        QVERIFY(!save(11, QStringLiteral("b")));
        QCOMPARE(shown, QStringList{connection_lost_message()});
        QVERIFY(conn->lost());
        QCOMPARE(count_elsewhere(11), 0);

        // The next save opens the link again and goes on; nothing twice.
        QVERIFY(save(12, QStringLiteral("c")));
        QCOMPARE(shown.size(), 1);
        QVERIFY(!conn->lost());
        QCOMPARE(count_elsewhere(10), 1);
        QCOMPARE(count_elsewhere(11), 0);
        QCOMPARE(count_elsewhere(12), 1);
        // The same connection object carries on for the rest of the session.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM lost_probe WHERE serial >= 10")).toInt(), 2);
        QVERIFY(save(13, QStringLiteral("d")));
        QCOMPARE(shown.size(), 1);
    }

    void a_transaction_cut_midway_is_never_replayed()
    {
        if (conn->engine() == engine_kind::sqlite)
            QSKIP("a file database has no server connection to cut");
        bool cut_seen = false;
        bool later_refused = false;
        try {
            transaction tx(*conn);
            conn->exec(QStringLiteral("INSERT INTO lost_probe (serial, name) VALUES (?, ?)"), {20, QStringLiteral("a")});
            cut_from_the_server();
            try {
                conn->exec(QStringLiteral("INSERT INTO lost_probe (serial, name) VALUES (?, ?)"), {21, QStringLiteral("b")});
            } catch (const db_error& e) {
                cut_seen = e.number() == connection_lost_error;
            }
            // A caller that goes on inside the cut transaction gets nothing
            // sent: a new link would run it outside its transaction.
            try {
                conn->exec(QStringLiteral("INSERT INTO lost_probe (serial, name) VALUES (?, ?)"), {22, QStringLiteral("c")});
            } catch (const db_error& e) {
                later_refused = e.number() == connection_lost_error;
            }
            tx.commit();
            QFAIL("the commit of a cut transaction must fail");
        } catch (const db_error& e) {
            QCOMPARE(e.number(), connection_lost_error);
        }
        QVERIFY(cut_seen);
        QVERIFY(later_refused);
        QVERIFY(save(23, QStringLiteral("d")));
        for (int serial : {20, 21, 22})
            QCOMPARE(count_elsewhere(serial), 0);
        QCOMPARE(count_elsewhere(23), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_data_lost_connection)
#include "tst_data_lost_connection.moc"
