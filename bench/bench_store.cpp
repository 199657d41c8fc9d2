// The declared store against hand-written SQL, and the paged list model over
// a register of 1,000,000 rows, on the engine under test.
//
//   build/bench/bench_store            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_store
//
// Figures:
//   list first page: the list tab's grid over 1,000,000 rows, from building
//     its model to its first page painted, goal < 0.3 s;
//   store load and save: reading a record by key and saving it back (the
//     stale-row check and the update in one transaction) through the
//     declared store, against the same statements written by hand, goal
//     within 10 %. Each round times both sides back to back (in turn
//     first) and gives one ratio; the figure is the median ratio of enough
//     rounds that a stray slow round cannot decide it, printed with the
//     least and greatest.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/declared_store.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

constexpr int register_rows = 1000000;
constexpr int records = 200;
constexpr int rounds = 7;
constexpr int store_rounds = 41;

const QString table = QStringLiteral("person_pos");

void fill_register(connection& conn)
{
    // One statement both engines run: a counting recursive query.
    transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO person_pos (serial, name, moein, taf, attach, company) "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT i, 'نام ' || i, 'm', 't', 'attach', 1 FROM n")
                  .arg(register_rows));
    tx.commit();
}

double first_page_seconds(connection& conn)
{
    QElapsedTimer t;
    t.start();
    declared_query q(conn, table);
    q.equal(QStringLiteral("company"), 1).order_by(QStringLiteral("serial"));
    query_model model(q);
    model.set_headers({QStringLiteral("کد"), QStringLiteral("نام")});
    kit::data_grid grid;
    grid.resize(900, 600);
    grid.set_source(&model);
    grid.show();
    grid.repaint();
    if (grid.row_count() == 0 || grid.column_caption(1).isEmpty())
        std::puts("unexpected: no first page");
    return double(t.nsecsElapsed()) / 1e9;
}

const QStringList columns{QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("attach")};

qint64 through_store(connection& conn)
{
    QElapsedTimer t;
    t.start();
    declared_store s(conn, table, {QStringLiteral("serial")}, {{QStringLiteral("company"), 1}});
    s.set_columns(columns);
    for (int k = 1; k <= records; ++k) {
        const declared_row loaded = *s.load(k);
        declared_row edited = loaded;
        edited.set(QStringLiteral("attach"), QStringLiteral("attach %1").arg(k));
        if (!s.update(edited, loaded).ok())
            std::puts("unexpected: not saved");
    }
    return t.nsecsElapsed();
}

qint64 by_hand(connection& conn)
{
    QElapsedTimer t;
    t.start();
    const QString read = QStringLiteral(
        "SELECT serial, name, attach FROM person_pos WHERE company = ? AND serial = ? LIMIT 1");
    for (int k = 1; k <= records; ++k) {
        const auto loaded = conn.rows(read, {1, k});
        transaction tx(conn);
        conn.sql().lock_scope(conn, QStringLiteral("store:person_pos"));
        const auto stored = conn.rows(read, {1, k});
        if (stored.empty() || stored.front().at(1).toString().trimmed() != loaded.front().at(1).toString().trimmed()
            || stored.front().at(2).toString().trimmed() != loaded.front().at(2).toString().trimmed())
            std::puts("unexpected: changed");
        conn.exec(QStringLiteral("UPDATE person_pos SET name = ?, attach = ? WHERE serial = ? AND company = ?"),
                  {loaded.front().at(1).toString().trimmed(), QStringLiteral("attach %1").arg(k), k, 1});
        tx.commit();
    }
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");   // the grid is painted without a display
    QApplication app(argc, argv);
    kavon::test::register_usage_places();   // the places every folder contributes
    try {
        auto conn = test::fresh_database();
        test::create_tables(*conn, {table});
        QElapsedTimer fill;
        fill.start();
        fill_register(*conn);
        if (conn->engine() == engine_kind::postgres)
            conn->exec(QStringLiteral("ANALYZE person_pos"));
        std::printf("engine %s: %d rows filled in %.1f s\n", qPrintable(test::engine_label()), register_rows,
                    double(fill.elapsed()) / 1000.0);

        std::vector<double> pages;
        for (int i = 0; i < rounds; ++i)
            pages.push_back(first_page_seconds(*conn));
        const bench::spread page = bench::spread_of(pages);

        // Alternate the order so neither side always runs on a warmer cache.
        std::vector<double> overheads, store_ms, hand_ms;
        for (int i = 0; i < store_rounds; ++i) {
            qint64 store_ns = 0, hand_ns = 0;
            if (i % 2) {
                hand_ns = by_hand(*conn);
                store_ns = through_store(*conn);
            } else {
                store_ns = through_store(*conn);
                hand_ns = by_hand(*conn);
            }
            overheads.push_back((double(store_ns) / double(hand_ns) - 1.0) * 100.0);
            store_ms.push_back(double(store_ns) / 1e6);
            hand_ms.push_back(double(hand_ns) / 1e6);
        }
        const bench::spread overhead = bench::spread_of(overheads);
        std::printf("for %d loads and saves a round:\n", records);
        bench::print_spread("  store", bench::spread_of(store_ms), "ms", store_rounds);
        bench::print_spread("  hand-written", bench::spread_of(hand_ms), "ms", store_rounds);
        bench::print_spread("list first page", page, "s", rounds);
        bench::figure("list first page of 1,000,000 rows", page.median, "s", "<", 0.3, page.median < 0.3);
        bench::print_spread("store load and save over hand-written SQL", overhead, "%", store_rounds);
        bench::figure("store load and save over hand-written SQL", overhead.median, "%", "<=", 10,
                      overhead.median <= 10.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
