// An item register of 1,000,000 items: the item search (an exact code, a
// code prefix, a class with a part of the name — the first page of 50 rows
// in code order, as the result list shows it first) and the use check of an
// item no other module quotes (every one of its places probed).
//
//   build/bench/bench_items            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_items
#include <QCoreApplication>
#include <QElapsedTimer>
#include <climits>
#include <cstdio>
#include <functional>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/store/usage_registry.h"
#include "items/item_search.h"
#include "items/item_store.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::items;

namespace {

constexpr qint64 items_count = 1000000;

void figure(const char* name, qint64 ms, qint64 goal)
{
    std::printf("%s %s: %lld ms, goal < %lld ms: %s\n", qPrintable(test::engine_label()), name, ms, goal,
                ms < goal ? "met" : "missed");
}

qint64 best_of(int rounds, const std::function<void()>& work)
{
    qint64 best = LLONG_MAX;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.elapsed());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kavon::test::register_usage_places();   // the places every folder contributes
    auto conn = test::fresh_database();
    QStringList tables{QStringLiteral("stock_part"), QStringLiteral("stock_part_shakhes")};
    for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("item")).places())
        for (const QString& t : {p.table, p.detail_table})
            if (!t.isEmpty() && !tables.contains(t, Qt::CaseInsensitive))
                tables << t;
    test::create_tables(*conn, tables);
    {
        // Codes P1000001 .. P2000000; ten classes; a thousand names.
        transaction tx(*conn);
        conn->exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO stock_part (number, name, tabag, unit, price, active, company) "
                       "SELECT 'P' || (1000000 + i), 'item ' || (i % 1000) || ' of ' || (i % 7), 'class ' || (i % 10), "
                       "'u', i % 100000, i % 2, 1 FROM n")
                       .arg(items_count));
        tx.commit();
    }
    // Another item's rows in every place that quotes items.
    {
        transaction tx(*conn);
        for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("item")).places())
            test::put_row(*conn, p.table, {{p.column, QStringLiteral("P1000001")}, {QStringLiteral("company"), 1}});
        tx.commit();
    }
    bench::time_contains_index(*conn, QStringLiteral("stock_part"), int(items_count));
    // The engine's statistics, as a database in use has them.
    conn->exec(QStringLiteral("ANALYZE"));
    std::printf("%s items: %lld\n", qPrintable(test::engine_label()),
                conn->scalar(QStringLiteral("SELECT count(*) FROM stock_part")).toLongLong());

    item_filter exact;
    exact.number = QStringLiteral("P1500000");
    const qint64 by_code = best_of(5, [&] {
        if (search_items(*conn, 1, exact).size() != 1)
            std::exit(1);
    });
    item_filter prefix;
    prefix.number = QStringLiteral("P15000%");
    const qint64 by_prefix = best_of(5, [&] {
        if (item_query(*conn, 1, prefix).select(result_columns()).limit(50).rows().size() != 50)
            std::exit(1);
    });
    item_filter named;
    named.tabag = QStringLiteral("class 3");
    named.name = QStringLiteral("item 123 ");
    const qint64 by_name = best_of(5, [&] {
        if (item_query(*conn, 1, named).select(result_columns()).limit(50).rows().size() != 50)
            std::exit(1);
    });
    store::login who;
    who.conn = conn.get();
    who.company = 1;
    store::register_store reg(*item_register(), who);
    const qint64 use = best_of(5, [&] {
        if (reg.use_of(QStringLiteral("P1999999")))
            std::exit(1);
    });
    std::printf("%s places probed: %d\n", qPrintable(test::engine_label()),
                int(store::usage_registry::domain(QStringLiteral("item")).places().size()));
    figure("item search by code over 1000000 items", by_code, 100);
    figure("item search by code prefix, first 50 rows", by_prefix, 100);
    figure("item search by class and name part, first 50 rows", by_name, 100);
    figure("use check of an unused item", use, 100);
    return 0;
}
