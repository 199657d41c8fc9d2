// The layout check (upgrade_table_layouts on a database that is current:
// one catalogue read and the comparison with the declarations), and the
// login's layout step on a new connection (a fresh server process on
// PostgreSQL) with the database's layout stamp and without it, on the
// engine under test. The catalogue read is also stated as a ratio to its
// plain statements (the same ones, run by the engine's own client with
// every value of their rows read as text, no catalogue built), measured
// in the same run, goal <= 1.5, both printed.
//
//   build/bench/bench_layout_check            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_layout_check
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema_builder.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The catalogue's statements run by the engine's own client, every value
// of every row read as text; returns the number of values read.
qint64 plain_catalogue_read(connection& conn)
{
    const QVariant handle = conn.db().driver()->handle();
    qint64 values = 0;
    for (const QString& statement : conn.sql().catalogue_sql()) {
        const QByteArray sql = statement.toUtf8();
        if (conn.engine() == engine_kind::sqlite) {
            sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    values += sqlite3_column_text(st, c) ? 1 : 0;
            sqlite3_finalize(st);
        } else {
            PGconn* pg = *static_cast<PGconn* const*>(handle.constData());
            PGresult* r = PQexec(pg, sql.constData());
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                PQclear(r);
                throw std::runtime_error(PQerrorMessage(pg));
            }
            for (int row = 0; row < PQntuples(r); ++row)
                for (int c = 0; c < PQnfields(r); ++c)
                    values += PQgetvalue(r, row, c) ? 1 : 0;
            PQclear(r);
        }
    }
    return values;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int runs = 15;
    try {
        auto conn = test::fresh_database();
        create_year_tables(*conn);
        std::vector<double> check, read, plain;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            if (!upgrade_table_layouts(*conn).empty())
                std::puts("unexpected: a current database was changed");
            check.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            const catalogue cat = conn->sql().read_catalogue(*conn);
            read.push_back(double(t.nsecsElapsed()) / 1e6);
            t.restart();
            if (plain_catalogue_read(*conn) == 0 || cat.empty())
                std::puts("unexpected: the catalogue read nothing");
            plain.push_back(double(t.nsecsElapsed()) / 1e6);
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
        for (auto* v : {&check, &read, &plain, &stamped, &unstamped})
            std::sort(v->begin(), v->end());
        const double median = check[runs / 2];
        std::printf("engine %s: catalogue read %.1f ms, the login's layout step on a new connection without the "
                    "stamp %.1f ms, medians of %d runs\n",
                    qPrintable(test::engine_label()), read[runs / 2], unstamped[runs / 2], runs);
        std::printf("layout check: %.1f ms, goal < 40 ms: %s\n", median, median < 40 ? "met" : "missed");
        const double ratio = read[runs / 2] / plain[runs / 2];
        std::printf("catalogue read %.2f ms, its plain statements %.2f ms\n", read[runs / 2], plain[runs / 2]);
        std::printf("catalogue read against its plain statements (%s): %.2f x, goal <= 1.5 x: %s\n",
                    qPrintable(test::engine_label()), ratio, ratio <= 1.5 ? "met" : "missed");
        const double login = stamped[runs / 2];
        std::printf("layout step at login on a new connection with the stamp: %.1f ms, goal < 10 ms: %s\n", login,
                    login < 10 ? "met" : "missed");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
