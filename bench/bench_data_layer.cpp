// Data-layer overhead: 100,000 rows of a system-log-shaped table inserted and
// read back through kavon's connection/statement and through plain
// QSqlQuery on the same engine. The layer's overhead should stay under 10%.
//
//   build/bench/bench_data_layer            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_data_layer
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

constexpr int rows = 100000;

// Built inside both timed loops, so making the values costs both sides the same. The nine values
// follow the column order of insert_sql; a column added there needs a value here and another
// placeholder.
QVariantList row_values(int i)
{
    return {QStringLiteral("1403/01/01  10:00:00 "), i, QStringLiteral("کاربر"), QStringLiteral("ورود"),
            QStringLiteral(" ورود به سيستم "), 1, QStringLiteral(""), QStringLiteral("host"), QStringLiteral("")};
}

const QString insert_sql = QStringLiteral(
    "INSERT INTO carbar_control (datetime, serial, name, amal, attach, company, farsi_saz, computer_name, computer_ip) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
// The read loops take columns by position, 1 for serial and 2 for name, so the order here matters
// to them.
const QString select_sql = QStringLiteral(
    "SELECT datetime, serial, name, amal, attach, company, farsi_saz, computer_name, computer_ip FROM carbar_control");

// The time returned runs from opening the transaction through the commit to the last row read
// back.
qint64 with_layer(connection& conn)
{
    QElapsedTimer t;
    t.start();
    {
        transaction tx(conn);
        // Prepared once and run for every row, as the plain side does.
        statement insert = conn.prepare(insert_sql);
        for (int i = 0; i < rows; ++i)
            insert.exec(row_values(i));
        tx.commit();
    }
    // Prints the time so far without restarting the timer, so the returned figure still includes
    // the inserts.
    if (qEnvironmentVariableIsSet("BENCH_SPLIT"))
        std::printf("layer insert %lld\n", t.elapsed());
    qint64 sum = 0;
    QSqlQuery q = conn.exec(select_sql);
    while (q.next())
        sum += q.value(1).toLongLong() + q.value(2).toString().size();
    // Adding up the values makes each row really be fetched and converted. The serials 0 to 99,999
    // alone come to 4,999,950,000, which needs 64 bits, so a zero means no rows came back.
    if (sum == 0)
        std::puts("unexpected");
    return t.elapsed();
}

// The QSqlDatabase argument is a handle, so copying it still works on the same connection.
bool run(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::printf("%s failed: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// The same work in plain QSqlQuery calls; the transaction opens with the
// engine's own begin statement, as the layer's does.
qint64 plain(QSqlDatabase db, const dialect& sql)
{
    QElapsedTimer t;
    t.start();
    // Without an open transaction every insert would commit by itself and the time would measure
    // something else, so the run stops here.
    if (!run(db, sql.begin_sql()))
        std::exit(1);
    QSqlQuery insert(db);
    insert.prepare(insert_sql);
    for (int i = 0; i < rows; ++i) {
        const QVariantList v = row_values(i);
        for (int c = 0; c < v.size(); ++c)
            insert.bindValue(c, v.at(c));
        if (!insert.exec())
            std::printf("insert failed: %s\n", qPrintable(insert.lastError().text()));
    }
    if (!run(db, QStringLiteral("COMMIT")))
        std::exit(1);
    if (qEnvironmentVariableIsSet("BENCH_SPLIT"))
        std::printf("plain insert %lld\n", t.elapsed());
    qint64 sum = 0;
    QSqlQuery q(db);
    // Must be set before exec; it spares the query from keeping rows it has passed.
    q.setForwardOnly(true);
    q.exec(select_sql);
    while (q.next())
        sum += q.value(1).toLongLong() + q.value(2).toString().size();
    if (sum == 0)
        std::puts("unexpected");
    return t.elapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto layer_conn = test::fresh_database();
    auto plain_conn = test::fresh_database();
    for (auto* c : {layer_conn.get(), plain_conn.get()})
        test::create_tables(*c, {QStringLiteral("carbar_control")});
    // Warm both once, then measure each twice and keep the best.
    qint64 best_layer = LLONG_MAX, best_plain = LLONG_MAX;
    // Round 0 only warms up; rounds 1 to 4 count, two in each order.
    for (int round = 0; round < 5; ++round) {
        // Emptying both tables first means every round inserts into an empty table and reads back
        // exactly its own rows.
        for (auto* c : {layer_conn.get(), plain_conn.get()})
            c->exec(QStringLiteral("DELETE FROM carbar_control"));
        // Alternate the order so neither side always runs on a warmer cache.
        qint64 p = 0, l = 0;
        if (round % 2) {
            // The plain side runs on layer_conn's database and the layer on plain_conn's, the same
            // pairing in every round.
            p = plain(layer_conn->db(), layer_conn->sql());
            l = with_layer(*plain_conn);
        } else {
            l = with_layer(*plain_conn);
            p = plain(layer_conn->db(), layer_conn->sql());
        }
        if (round > 0) {
            best_layer = std::min(best_layer, l);
            best_plain = std::min(best_plain, p);
        }
    }
    std::printf("engine %s, %d rows inserted and read back\n", qPrintable(test::engine_label()), rows);
    std::printf("data layer: %lld ms, plain QSqlQuery: %lld ms\n", best_layer, best_plain);
    // Best times of 1,050 ms and 1,000 ms give 5 %; the figure is negative when the layer was the
    // faster.
    const double overhead = (double(best_layer) / double(best_plain) - 1.0) * 100.0;
    std::printf("data layer overhead: %.1f %%, goal < 10 %%: %s\n", overhead, overhead < 10.0 ? "met" : "missed");
    // A missed goal does not change the exit code.
    return 0;
}
