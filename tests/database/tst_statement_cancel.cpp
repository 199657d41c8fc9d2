// Work a connection of its own runs for a screen can be stopped from the
// screen's thread: a cancelled statement ends on the server and leaves
// nothing running there, and a list's count taken in the background is
// cancelled when its list goes or is read again. A count that fails says
// so, without the engine's words, and is not taken again on the list's
// own connection.
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/query_model.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::store;

namespace {

// Counts rows it makes up one after another, far more than it would ever
// finish before the test gives up: the same on both engines.
const QString endless_count = QStringLiteral(
    "WITH RECURSIVE endless_rows(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM endless_rows WHERE x < ?) "
    "SELECT COUNT(*) FROM endless_rows");
const int endless_rows = 2000000000;

} // namespace

class tst_statement_cancel : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    bool server() const { return conn->engine() == engine_kind::postgres; }

    // Statements running on the server for other sessions of the
    // database under test (PostgreSQL only): the test's own connection
    // aside, only the work under test reaches it.
    int statements_running()
    {
        return conn
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                                    "AND datname = current_database() AND backend_type = 'client backend' AND state = 'active'"))
            .toInt();
    }

    // Sessions of the database under test other than this one.
    int other_sessions()
    {
        return conn
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                                    "AND datname = current_database() AND backend_type = 'client backend'"))
            .toInt();
    }

    // A list of `rows` keys read a page at a time, counted apart by `sql`.
    static key_stream counted_stream(int rows, const QString& sql, const QVariantList& params, int* counted_here)
    {
        std::vector<QVariant> keys;
        for (int k = 1; k <= rows; ++k)
            keys.push_back(k);
        key_stream s = key_stream::of(std::move(keys));
        s.count = [counted_here, rows] {
            ++*counted_here;
            return qint64(rows);
        };
        s.counted.sql = sql;
        s.counted.params = params;
        return s;
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("person_pos")});
        transaction tx(*conn);
        for (int k = 1; k <= 300; ++k)
            conn->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (?, ?, 1)"),
                       {k, QStringLiteral("نام %1").arg(k)});
        tx.commit();
    }

    // A statement under way on another thread's connection stops when it
    // is cancelled, fails as cancelled, and once that connection is closed
    // nothing of it runs on the server. A later statement of the cancelled
    // connection fails the same way without reaching the engine.
    void a_cancelled_statement_stops_on_the_server()
    {
        std::shared_ptr<statement_cancel> cancel;
        std::atomic<bool> ready{false}, ended{false};
        std::atomic<long> failure{0}, later_failure{0};
        const connection_params where = conn->params();
        std::thread worker([&] {
            try {
                const std::unique_ptr<connection> own = connection::open(where);
                cancel = own->canceller();
                ready = true;
                try {
                    own->scalar(endless_count, {endless_rows});
                } catch (const db_error& e) {
                    failure = e.number();
                }
                try {
                    own->scalar(QStringLiteral("SELECT COUNT(*) FROM person_pos"));
                } catch (const db_error& e) {
                    later_failure = e.number();
                }
            } catch (const db_error& e) {
                failure = e.number() == 0 ? -1 : e.number();
            }
            ended = true;
        });
        // Whatever fails below, the worker is stopped and waited for.
        struct stop_worker {
            std::thread& worker;
            std::shared_ptr<statement_cancel>& cancel;
            ~stop_worker()
            {
                if (cancel)
                    cancel->cancel();
                if (worker.joinable())
                    worker.join();
            }
        } stop{worker, cancel};
        QTRY_VERIFY(ready.load());
        if (server())
            QTRY_COMPARE(statements_running(), 1);
        cancel->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(ended.load(), 30000);
        worker.join();
        QCOMPARE(failure.load(), statement_cancelled_error);
        QCOMPARE(later_failure.load(), statement_cancelled_error);
        QVERIFY(cancel->cancelled());
        // The connection is gone: the cancel does nothing any more.
        cancel->cancel();
        if (server()) {
            QCOMPARE(statements_running(), 0);
            QTRY_COMPARE(other_sessions(), 0);
        }
        // The connection cancelled was another: this one works on.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM person_pos")).toInt(), 300);
    }

    // A list's background count is cancelled when the list goes (its window
    // closed) or reads its rows again; its thread ends, its connection is
    // closed, nothing of it runs on the server, and it reports nothing.
    void a_background_count_is_cancelled_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("the window closed") << true;
        QTest::newRow("the list read again") << false;
    }

    void a_background_count_is_cancelled()
    {
        QFETCH(bool, closed);
        QCOMPARE(query_model::counts_under_way(), 0);
        declared_query q(*conn, QStringLiteral("person_pos"));
        q.select({QStringLiteral("serial"), QStringLiteral("name")}).order_by(QStringLiteral("serial"));
        auto model = std::make_unique<query_model>(q);
        model->set_page_size(50);
        int counted_here = 0;
        model->set_key_stream(counted_stream(300, endless_count, {endless_rows}, &counted_here));
        QSignalSpy failed(model.get(), &query_model::count_failed);
        int calls = 0;
        QVERIFY(model->count_in_background([&] { ++calls; }));
        QCOMPARE(query_model::counts_under_way(), 1);
        if (server())
            QTRY_COMPARE(statements_running(), 1);
        if (closed)
            model.reset();
        else
            model->reload();
        QTRY_COMPARE_WITH_TIMEOUT(query_model::counts_under_way(), 0, 30000);
        if (server()) {
            QCOMPARE(statements_running(), 0);
            QTRY_COMPARE(other_sessions(), 0);
        }
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
        QCOMPARE(counted_here, 0);
        if (!closed) {
            QCOMPARE(failed.size(), 0);
            QVERIFY(!model->total_known());
            QVERIFY(!model->total_unavailable());
        }
    }

    // A count that fails (its table gone from under it, its statement
    // refused) is reported once, with the failure's number and without the
    // engine's words; the list keeps its rows, says its count is not to be
    // had, and counts nothing on its own connection until it is read again.
    void a_failed_count_is_reported_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("a table gone") << QStringLiteral("SELECT COUNT(*) FROM person_pos_gone");
        QTest::newRow("a statement refused") << QStringLiteral("SELECT COUNT(*) FROM person_pos WHERE no_such_column = 1");
    }

    void a_failed_count_is_reported()
    {
        QFETCH(QString, sql);
        // The table is there while the list opens and gone when it is
        // counted.
        conn->exec(QStringLiteral("CREATE TABLE person_pos_gone (serial integer NOT NULL)"));
        declared_query q(*conn, QStringLiteral("person_pos"));
        q.select({QStringLiteral("serial"), QStringLiteral("name")}).order_by(QStringLiteral("serial"));
        query_model model(q);
        model.set_page_size(50);
        int counted_here = 0;
        model.set_key_stream(counted_stream(300, sql, {}, &counted_here));
        conn->exec(QStringLiteral("DROP TABLE person_pos_gone"));
        std::vector<db_error> failed;
        connect(&model, &query_model::count_failed, this, [&](const db_error& e) { failed.push_back(e); });
        int calls = 0;
        QVERIFY(model.count_in_background([&] { ++calls; }));
        QTRY_COMPARE(calls, 1);
        QCOMPARE(failed.size(), size_t(1));
        const db_error& reported = failed.front();
        QVERIFY(reported.number() != 0);
        QVERIFY(reported.number() != statement_cancelled_error);
        QVERIFY(reported.description().isEmpty());
        QVERIFY(model.total_unavailable());
        QVERIFY(!model.total_known());
        QCOMPARE(model.rowCount(), 50);
        QVERIFY(!model.count_in_background([&] { ++calls; }));
        QCOMPARE(counted_here, 0);
        QCOMPARE(query_model::counts_under_way(), 0);
        // Read again, the list may be counted again.
        model.reload();
        QVERIFY(!model.total_unavailable());
    }
};

KAVON_DB_TEST_MAIN(tst_statement_cancel)
#include "tst_statement_cancel.moc"
