// An import screen's write as the kit runs it: the check beside the window,
// the questions, the write beside the window, each on a connection of its
// own; a refusal of either step is told and the grid placed on its row, a
// declined question writes nothing, the write's notice is told once done.
#include <QtTest>

#include "database/connection.h"
#include "kit/work/long_login.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;

// Each data row scripts what the check, the question and the write answer, then states what must
// follow: the texts shown in order, the row the grid is placed on, the result, and the rows left
// in a real table.
class tst_checked_import : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder talk_;

    // Reads through conn_, not the connection handed to the write, so an inserted row counts only
    // once it has been committed.
    qint64 written() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM import_probe")).toLongLong(); }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        conn_->exec(QStringLiteral("CREATE TABLE import_probe (n integer NOT NULL)"));
    }

    void init()
    {
        // The table lives through the whole run; emptying it keeps a row written by one case out
        // of the next case's count.
        conn_->exec(QStringLiteral("DELETE FROM import_probe"));
        state_ = test::admin_session(conn_, 1, 1);
        talk_.start();
    }

    void cleanup() { talk_.stop(); }

    void steps_run_in_order_data()
    {
        QTest::addColumn<QString>("check_refusal");
        QTest::addColumn<int>("check_row");
        QTest::addColumn<short>("answer");
        QTest::addColumn<bool>("write_done");
        QTest::addColumn<int>("write_row");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("placed");
        QTest::addColumn<bool>("done");
        QTest::addColumn<qint64>("rows");

        const QString question = QStringLiteral(" ادامه ");
        const QString refused = QStringLiteral(" كد تكراري ميباشد ");
        const QString notice = QStringLiteral(" انتقال انجام گرديد ");
        // The answer is yes and the write is set to succeed, so a count of 0 shows that neither
        // was reached, not that they failed.
        QTest::newRow("check refuses on a row: no question, no write")
            << refused << 2 << short(1) << true << -1 << QStringList{refused} << 2 << false << qint64(0);
        QTest::newRow("check refuses without a row: the grid stays")
            << refused << -1 << short(1) << true << -1 << QStringList{refused} << -1 << false << qint64(0);
        QTest::newRow("question declined: nothing written, nothing told")
            << QString() << -1 << short(0) << true << -1 << QStringList{question} << -1 << false << qint64(0);
        QTest::newRow("write refuses on a row: its writes undone")
            << QString() << -1 << short(1) << false << 4 << QStringList{question, refused} << 4 << false << qint64(0);
        QTest::newRow("write done: its notice")
            << QString() << -1 << short(1) << true << -1 << QStringList{question, notice} << -1 << true << qint64(1);
    }

    void steps_run_in_order()
    {
        QFETCH(QString, check_refusal);
        QFETCH(int, check_row);
        QFETCH(short, answer);
        QFETCH(bool, write_done);
        QFETCH(int, write_row);
        QFETCH(QStringList, shown);
        QFETCH(int, placed);
        QFETCH(bool, done);
        QFETCH(qint64, rows);
        talk_.answer = answer;
        QWidget parent;
        parent.setWindowTitle(QStringLiteral("دريافت"));
        // Starts at -1, the value the cases use for "no row", so it stays so when no row is
        // placed.
        int placed_on = -1;
        // The check returns false for its first member in every case, also where the import goes
        // on. What stops the import is the refusal text: an empty one leads on to the question, a
        // filled one is shown and ends the run.
        const bool ran = kit::run_checked_import(
            &parent, state_,
            {[&](const store::login&, work_progress&) { return kit::import_step{false, check_refusal, check_row}; },
             [] { return ask_question(QStringLiteral(" ادامه ")); },
             [&](const store::login& on, work_progress&) {
                 // The write runs on a connection of its own and keeps its
                 // rows only when it is done.
                 transaction tx(on.db());
                 // Inserted before the refusal, so that a refusing write has something to undo.
                 // Returning without commit() ends the transaction's scope, and the count must be
                 // 0 again; with commit() it is 1.
                 on.db().exec(QStringLiteral("INSERT INTO import_probe (n) VALUES (1)"));
                 if (!write_done)
                     return kit::import_step{false, QStringLiteral(" كد تكراري ميباشد "), write_row};
                 tx.commit();
                 return kit::import_step{true, QStringLiteral(" انتقال انجام گرديد ")};
             },
             [&](int row) { placed_on = row; }});
        QCOMPARE(ran, done);
        QCOMPARE(talk_.shown, shown);
        QCOMPARE(placed_on, placed);
        QCOMPARE(written(), rows);
    }
};

KAVON_DB_TEST_MAIN(tst_checked_import)
#include "tst_checked_import.moc"
