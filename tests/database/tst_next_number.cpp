// "Largest number plus one" on the engine under test: scopes, refusals, and
// two writers of one scope.
#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <future>
#include <thread>

#include "database/connection.h"
#include "database/next_number.h"
#include "tests/support/test_database.h"

using namespace kavon;

// The tables are filled once in initTestCase and shared over one connection by the slots up to
// refused_past_a_given_limit. The cases expect exact numbers, so a row added to the seed or
// committed by a slot shifts the results of those that run after it. Only the last slot works on a
// database of its own.
class tst_next_number : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void largest_plus_one_data();
    void largest_plus_one();
    void refused_data();
    void refused();
    void refused_outside_a_transaction();
    void refused_past_the_column_type();
    void refused_past_a_given_limit();
    void two_writers_get_n_and_n_plus_1();

private:
    // Opened in initTestCase, which Qt Test runs before the other slots, so they use it without a
    // null check.
    std::unique_ptr<connection> conn_;
};

void tst_next_number::initTestCase()
{
    conn_ = test::fresh_database();
    test::create_tables(*conn_, {QStringLiteral("gharar_sanad"), QStringLiteral("kavon_sanad"),
                                 QStringLiteral("control_request"), QStringLiteral("company")});
    // The first element names std::pair so that the list's type can be deduced; the others take it
    // over. Company 1 holds 3 and 7 and company 2 holds 10, so the next number is 8, 11, or 11
    // with no scope.
    for (const auto& [serial, company] : {std::pair{3, 1}, {7, 1}, {10, 2}})
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company) VALUES (?, ?, ?)"),
                    {serial, QString::number(serial), company});
    // Letter register numbers run per company and letter kind.
    for (const auto& [number, company, kind] : {std::tuple{5, 1, 1}, {9, 1, 2}, {4, 2, 1}})
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, company, no_sanad) VALUES (?, ?, ?)"),
                    {number, company, kind});
}

// Each expected number follows from the rows of initTestCase. For kavon_sanad, company 1 has 5
// under kind 1 and 9 under kind 2, giving 6 and 10: leaving the kind out of the scope would give
// 10 for both.
void tst_next_number::largest_plus_one_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariantList>("scope");   // column, value, column, value ...
    QTest::addColumn<qint64>("expected");

    QTest::newRow("empty table starts at 1") << "company" << "serial" << QVariantList{} << qint64(1);
    QTest::newRow("within company 1") << "gharar_sanad" << "serial" << QVariantList{"company", 1} << qint64(8);
    QTest::newRow("within company 2") << "gharar_sanad" << "serial" << QVariantList{"company", 2} << qint64(11);
    QTest::newRow("company without rows") << "gharar_sanad" << "serial" << QVariantList{"company", 3} << qint64(1);
    QTest::newRow("over every company") << "gharar_sanad" << "serial" << QVariantList{} << qint64(11);
    QTest::newRow("company and kind") << "kavon_sanad" << "daftar_num" << QVariantList{"company", 1, "no_sanad", 1} << qint64(6);
    QTest::newRow("other kind") << "kavon_sanad" << "daftar_num" << QVariantList{"company", 1, "no_sanad", 2} << qint64(10);
    QTest::newRow("names in any case") << "GHARAR_SANAD" << "Serial" << QVariantList{"COMPANY", 1} << qint64(8);
}

void tst_next_number::largest_plus_one()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariantList, scope);
    QFETCH(qint64, expected);
    number_scope s;
    // Takes the flat list two by two: {"company", 1, "no_sanad", 2} becomes two conditions, at i =
    // 0 and i = 2. An empty list leaves the scope empty, which numbers over the whole table.
    for (int i = 0; i + 1 < scope.size(); i += 2)
        s.push_back({scope.at(i).toString(), scope.at(i + 1)});
    // next_number throws without an open transaction, even though nothing is written here.
    transaction tx(*conn_);
    QCOMPARE(next_number(*conn_, table, column, s), expected);
}

// The first three rows carry SQL in place of a name, which must be refused as undeclared and not
// reach a statement. The last one names a column that exists but holds text, so there is no number
// to add one to.
void tst_next_number::refused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("scope_column");

    QTest::newRow("undeclared table") << "gharar_sanad; drop table company" << "serial" << "";
    QTest::newRow("undeclared column") << "gharar_sanad" << "serial + 1" << "";
    QTest::newRow("undeclared scope column") << "gharar_sanad" << "serial" << "1 = 1 or company";
    QTest::newRow("text column") << "gharar_sanad" << "number" << "";
}

void tst_next_number::refused()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, scope_column);
    number_scope s;
    if (!scope_column.isEmpty())
        s.push_back({scope_column, 1});
    // Opened so that the refusal comes from the names and not from a missing transaction.
    transaction tx(*conn_);
    QVERIFY_THROWS_EXCEPTION(db_error, next_number(*conn_, table, column, s));
    // Committing before the count means that a DROP slipped in through the table name would have
    // taken effect, and the count on company would then fail.
    tx.commit();
    QVERIFY(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM company")).isValid());
}

void tst_next_number::refused_outside_a_transaction()
{
    // A number read outside the saving transaction could be taken by another
    // writer before the save.
    QVERIFY_THROWS_EXCEPTION(db_error, next_number(*conn_, QStringLiteral("gharar_sanad"), QStringLiteral("serial")));
}

void tst_next_number::refused_past_the_column_type()
{
    // PostgreSQL has no one-byte integer; the numbering itself keeps a
    // tinyint within 255.
    transaction tx(*conn_);
    conn_->exec(QStringLiteral("INSERT INTO control_request (radif, company) VALUES (254, 1)"));
    // 254 + 1 = 255 is the last number that fits. Taking it stores nothing, so the row with 255 is
    // inserted separately before the next call, which would need 256.
    QCOMPARE(next_number(*conn_, QStringLiteral("control_request"), QStringLiteral("radif"), {{QStringLiteral("company"), 1}}), 255);
    conn_->exec(QStringLiteral("INSERT INTO control_request (radif, company) VALUES (255, 1)"));
    QVERIFY_THROWS_EXCEPTION(db_error, next_number(*conn_, QStringLiteral("control_request"), QStringLiteral("radif"),
                                                   {{QStringLiteral("company"), 1}}));
}

void tst_next_number::refused_past_a_given_limit()
{
    // The company code is an int in `company` but a tinyint in every table
    // that holds it: its numbering stops at 255.
    transaction tx(*conn_);
    conn_->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (254, 'a')"));
    QCOMPARE(next_number(*conn_, QStringLiteral("company"), QStringLiteral("serial"), {}, 255), 255);
    conn_->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (255, 'b')"));
    QVERIFY_THROWS_EXCEPTION(db_error, next_number(*conn_, QStringLiteral("company"), QStringLiteral("serial"), {}, 255));
    // The same rows without the limit give 256, so the refusal above came from the limit passed in
    // and not from the column's own type. It also shows that a refused call leaves the transaction
    // usable.
    QCOMPARE(next_number(*conn_, QStringLiteral("company"), QStringLiteral("serial")), 256);
}

void tst_next_number::two_writers_get_n_and_n_plus_1()
{
    // Writer A takes its number and holds its transaction open; writer B,
    // asking for the same scope meanwhile, must wait for A's commit and then
    // take the number after A's.
    const connection_params params = test::fresh_database_params();
    {
        // The starting row 41 is written through a connection that closes with this block, before
        // either writer begins.
        auto setup = connection::open(params);
        test::create_tables(*setup, {QStringLiteral("gharar_sanad")});
        setup->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company) VALUES (41, '41', 1)"));
    }
    std::promise<void> a_took;
    std::shared_future<void> a_took_f = a_took.get_future().share();
    // Plain variables are enough: each is written by one thread and read only after both joins.
    qint64 a_number = 0, b_number = 0, a_committed_at = 0, b_took_at = 0;
    QString a_error, b_error;
    QElapsedTimer clock;
    clock.start();

    std::thread a([&] {
        try {
            auto conn = connection::open(params);
            transaction tx(*conn);
            a_number = next_number(*conn, QStringLiteral("gharar_sanad"), QStringLiteral("serial"), {{QStringLiteral("company"), 1}});
            conn->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company) VALUES (?, ?, 1)"),
                       {a_number, QString::number(a_number)});
            // Signalled only once A's row is inserted but not committed, so B asks while A's
            // transaction is still open.
            a_took.set_value();
            // Gives B time to connect and ask. If B did not wait for A, it would take its number
            // well before a_committed_at.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            // Read before the commit, not after it: B may go on the moment the commit ends, and a
            // later reading could then exceed b_took_at although B did wait.
            a_committed_at = clock.elapsed();
            tx.commit();
        } catch (const std::exception& e) {
            // An exception leaving a std::thread ends the program, so each writer keeps its
            // message for the checks after the joins.
            a_error = QString::fromUtf8(e.what());
            a_took.set_value();
        }
    });
    std::thread b([&] {
        try {
            a_took_f.wait();
            // B needs a connection of its own, since the wait under test is between two
            // transactions open at once.
            auto conn = connection::open(params);
            transaction tx(*conn);
            b_number = next_number(*conn, QStringLiteral("gharar_sanad"), QStringLiteral("serial"), {{QStringLiteral("company"), 1}});
            b_took_at = clock.elapsed();
            conn->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, company) VALUES (?, ?, 1)"),
                       {b_number, QString::number(b_number)});
            tx.commit();
        } catch (const std::exception& e) {
            b_error = QString::fromUtf8(e.what());
        }
    });
    a.join();
    b.join();
    QVERIFY2(a_error.isEmpty(), qPrintable(a_error));
    QVERIFY2(b_error.isEmpty(), qPrintable(b_error));
    QCOMPARE(a_number, qint64(42));
    QCOMPARE(b_number, qint64(43));
    QVERIFY(b_took_at >= a_committed_at);
    auto conn = connection::open(params);
    // The rows 41, 42 and 43 make three; had both writers taken 42, there would be two distinct
    // serials.
    QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM gharar_sanad WHERE company = 1")).toInt(), 3);
}

KAVON_DB_TEST_MAIN(tst_next_number)
#include "tst_next_number.moc"
