// A write the engine ends to break a deadlock, on the engine under test:
// the store runs it once more from its beginning, with nothing of the
// first attempt kept; a second deadlock is said in plain words and keeps
// nothing. Inside a caller's transaction the deadlock goes up to the
// caller. On PostgreSQL a real deadlock between two stations reaches the
// store as a deadlock. A write that waits for the lock a long run of
// another station holds gives up after its bounded wait, says so plainly
// and keeps nothing.
#include <QThread>
#include <optional>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_store.h"
#include "database/store/logged_write.h"
#include "database/store/store_texts.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

class tst_deadlock_retry : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    int rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM person_pos")).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("person_pos")});
    }
    void init() { conn_->exec(QStringLiteral("DELETE FROM person_pos")); }

    void retried_once_data()
    {
        QTest::addColumn<bool>("through_register");
        QTest::addColumn<int>("deadlocks");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("kept");
        for (const bool reg : {false, true}) {
            const char* via = reg ? "row store" : "logged write";
            QTest::addRow("%s: none", via) << reg << 0 << 1 << true;
            QTest::addRow("%s: one", via) << reg << 1 << 2 << true;
            QTest::addRow("%s: two", via) << reg << 2 << 2 << false;
        }
    }
    void retried_once()
    {
        QFETCH(bool, through_register);
        QFETCH(int, deadlocks);
        QFETCH(int, attempts);
        QFETCH(bool, kept);
        int tried = 0;
        // Each attempt writes its row, then meets the deadlock.
        const auto attempt = [&] {
            ++tried;
            conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (?, 'x', 1)"), {tried});
            if (tried <= deadlocks)
                throw db_error(deadlock_error, QStringLiteral("deadlock"), QStringLiteral("deadlock detected"));
        };
        QString said;
        if (through_register) {
            declared_store rows(*conn_, QStringLiteral("person_pos"), {QStringLiteral("serial")});
            save_steps steps;
            steps.write = [&](const declared_row&) { attempt(); };
            const save_outcome out = rows.insert({{QStringLiteral("name"), QStringLiteral("x")}}, {}, steps);
            QCOMPARE(out.ok(), kept);
            if (!kept) {
                QCOMPARE(int(out.what), int(save_outcome::kind::refused));
                said = out.message;
            }
        } else {
            try {
                logged_write(test::store_login(*conn_), {}, [&](connection&) { attempt(); });
                QVERIFY(kept);
            } catch (const db_error& e) {
                QVERIFY(!kept);
                QCOMPARE(e.number(), deadlock_error);
                said = e.description();
            }
        }
        QCOMPARE(tried, attempts);
        QCOMPARE(said, kept ? QString() : texts::busy_meanwhile);
        // Only the last attempt's row, and none when it deadlocked too.
        QCOMPARE(rows(), kept ? 1 : 0);
        if (kept)
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT serial FROM person_pos")).toInt(), attempts);
    }

    // Inside a caller's transaction the store does not retry: the whole
    // transaction is the caller's to run again.
    void inside_a_transaction_goes_up()
    {
        int tried = 0;
        transaction tx(*conn_);
        QVERIFY_THROWS_EXCEPTION(db_error, logged_write(test::store_login(*conn_), {}, [&](connection&) {
                                     ++tried;
                                     throw db_error(deadlock_error, QStringLiteral("deadlock"), QStringLiteral("x"));
                                 }));
        QCOMPARE(tried, 1);
    }

    // Another station's long run holds the table's lock (and on SQLite the
    // database's write lock) for longer than a save may wait: the save
    // gives up while the run still holds, in the busy text, with nothing of
    // it kept, and once the run has ended the same save goes through.
    void a_save_waiting_on_a_long_run_gives_up_data()
    {
        QTest::addColumn<bool>("through_register");
        QTest::newRow("logged write") << false;
        QTest::newRow("row store") << true;
    }
    void a_save_waiting_on_a_long_run_gives_up()
    {
        QFETCH(bool, through_register);
        connection_params quick = conn_->params();
        quick.timeout_seconds = 1;   // the station's lock wait: a second
        const QString table = QStringLiteral("person_pos");
        const auto save = [&](connection& conn) -> QString {
            const auto insert = [&] {
                conn.exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (2, 'saved', 1)"));
            };
            if (through_register) {
                declared_store rows(conn, table, {QStringLiteral("serial")});
                save_steps steps;
                steps.write = [&](const declared_row&) { insert(); };
                const save_outcome out = rows.insert({{QStringLiteral("name"), QStringLiteral("saved")}}, {}, steps);
                return out.ok() ? QString() : out.message;
            }
            try {
                logged_write(test::store_login(conn), table_lock(table), [&](connection&) { insert(); });
                return {};
            } catch (const db_error& e) {
                return e.description();
            }
        };
        QString failure, said = QStringLiteral("not run");
        {
            transaction run(*conn_);
            conn_->sql().lock_scope(*conn_, table_lock(table));
            conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (1, 'run', 1)"));
            QThread* station = test::start_second_station(quick, failure, [&](connection& conn2) { said = save(conn2); });
            // Ended on its own while the run holds on.
            QVERIFY(station->wait(30000));
            delete station;
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(said, texts::busy_meanwhile);
            run.commit();
        }
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM person_pos WHERE name = 'saved'")).toInt(), 0);
        auto again = connection::open(quick);
        QCOMPARE(save(*again), QString());
        QCOMPARE(rows(), 2);
        // Nothing of the bound is left on the connection's later work.
        QCOMPARE(again->bounded_lock_wait_ms(), 0);
        if (again->engine() == engine_kind::postgres)
            QCOMPARE(again->scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("0"));
    }

    // The bound travels with the transaction's beginning: a bounded save
    // sends no statement more than an unbounded one, the bound holds inside
    // it and is gone after it.
    void a_bounded_save_costs_no_statement_more()
    {
        const bool server = conn_->engine() == engine_kind::postgres;
        QString bound_inside;
        const auto sent_by_save = [&](bool bounded) {
            std::optional<bounded_lock_wait> bound;
            if (bounded)
                bound.emplace(*conn_);
            const qint64 before = conn_->statement_count();
            transaction tx(*conn_);
            conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (?, 'saved', 1)"),
                        {bounded ? 1 : 2});
            const qint64 sent = conn_->statement_count() - before;
            if (bounded && server)
                bound_inside = conn_->scalar(QStringLiteral("SHOW lock_timeout")).toString();
            tx.commit();
            return sent;
        };
        const qint64 plain = sent_by_save(false);
        QCOMPARE(sent_by_save(true), plain);
        if (server)
            QVERIFY2(!bound_inside.isEmpty() && bound_inside != QLatin1String("0"), qPrintable(bound_inside));
        QCOMPARE(rows(), 2);
        if (server)
            QCOMPARE(conn_->scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("0"));
    }

    // Two stations updating two rows in opposite orders: the engine ends
    // one of them, and that one fails as a deadlock.
    void the_engine_reports_a_deadlock()
    {
        if (conn_->params().engine != engine_kind::postgres)
            QSKIP("the embedded engine lets one writer in at a time");
        conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (1, 'a', 1), (2, 'b', 1)"));
        long theirs = 0;
        long mine = 0;
        QString failure;
        {
            transaction tx(*conn_);
            conn_->exec(QStringLiteral("UPDATE person_pos SET name = 'm' WHERE serial = 1"));
            QThread* station = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                try {
                    transaction tx2(conn2);
                    conn2.exec(QStringLiteral("UPDATE person_pos SET name = 't' WHERE serial = 2"));
                    conn2.exec(QStringLiteral("UPDATE person_pos SET name = 't' WHERE serial = 1"));
                    tx2.commit();
                } catch (const db_error& e) {
                    theirs = e.number();
                }
            });
            try {
                conn_->exec(QStringLiteral("UPDATE person_pos SET name = 'm' WHERE serial = 2"));
                tx.commit();
            } catch (const db_error& e) {
                mine = e.number();
            }
            QVERIFY(station->wait(60000));
            delete station;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2((mine == deadlock_error) != (theirs == deadlock_error),
                 qPrintable(QStringLiteral("mine %1, theirs %2").arg(mine).arg(theirs)));
    }
};

KAVON_DB_TEST_MAIN(tst_deadlock_retry)
#include "tst_deadlock_retry.moc"
