// The layout check (upgrade_table_layouts on a database that is current:
// one catalogue read and the comparison with the declarations), and the
// login's layout step on a new connection (a fresh server process on
// PostgreSQL) with the database's layout stamp and without it, on the
// engine under test.
//
//   build/bench/bench_layout_check            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_layout_check
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"

using namespace kavon;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int runs = 15;
    try {
        auto conn = test::fresh_database();
        create_year_tables(*conn);
        std::vector<double> check, read;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            if (!upgrade_table_layouts(*conn).empty())
                std::puts("unexpected: a current database was changed");
            check.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            const catalogue cat = conn->sql().read_catalogue(*conn);
            read.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::vector<double> stamped, unstamped;
        upgrade_schema(*conn);
        for (int i = 0; i < runs; ++i) {
            for (bool stamp : {true, false}) {
                if (!stamp)
                    conn->exec(QStringLiteral("DELETE FROM layout_stamp"));
                auto fresh = connection::open(conn->params());
                QElapsedTimer t;
                t.start();
                upgrade_at_login(*fresh);
                (stamp ? stamped : unstamped).push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        for (auto* v : {&check, &read, &stamped, &unstamped})
            std::sort(v->begin(), v->end());
        const double median = check[runs / 2];
        std::printf("engine %s: catalogue read %.1f ms, the login's layout step on a new connection without the "
                    "stamp %.1f ms, medians of %d runs\n",
                    qPrintable(test::engine_label()), read[runs / 2], unstamped[runs / 2], runs);
        std::printf("layout check: %.1f ms, goal < 40 ms: %s\n", median, median < 40 ? "met" : "missed");
        const double login = stamped[runs / 2];
        std::printf("layout step at login on a new connection with the stamp: %.1f ms, goal < 10 ms: %s\n", login,
                    login < 10 ? "met" : "missed");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
