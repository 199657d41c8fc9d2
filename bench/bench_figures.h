#pragma once
// What the benchmarks share: the median of a few timed rounds and the
// figure line every benchmark ends with.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "tests/support/test_database.h"

namespace kavon::bench {

// The median time of `rounds` calls of f(round), in milliseconds, with
// check(round) after each call, outside its time: what a figure's result
// is checked by does not count in it.
template <typename F, typename Check>
double median_ms(int rounds, F&& f, Check&& check)
{
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer e;
        e.start();
        f(i);
        t.push_back(double(e.nsecsElapsed()) / 1e6);
        check(i);
    }
    std::sort(t.begin(), t.end());
    return t[size_t(rounds / 2)];
}

// The median time of `rounds` calls of f(round), in milliseconds.
template <typename F>
double median_ms(int rounds, F&& f)
{
    return median_ms(rounds, std::forward<F>(f), [](int) {});
}

// The median time, in ms, of `rounds` openings of a screen with its
// widgets: make() builds it (a unique_ptr to the widget), it is shown
// offscreen at 1400 x 900 and painted; check(screen) after each opening
// clears `sound` when it shows something else.
template <typename Make, typename Check>
double screen_open_ms(int rounds, bool& sound, Make&& make, Check&& check)
{
    return median_ms(rounds, [&](int) {
        auto screen = make();
        screen->resize(1400, 900);
        screen->show();
        QCoreApplication::processEvents();
        sound = check(*screen) && sound;
    });
}

// The least, middle and greatest of a set of measured values.
struct spread {
    double min = 0, median = 0, max = 0;
};

inline spread spread_of(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// "<what>: min <a>, median <b>, max <c> <unit> over <n> rounds", printed
// beside a figure that is a median.
inline void print_spread(const char* what, const spread& s, const char* unit, int rounds)
{
    std::printf("%s: min %.2f, median %.2f, max %.2f %s over %d rounds\n", what, s.min, s.median, s.max, unit, rounds);
}

// "<figure>: <value> <unit>, goal <op> <goal> <unit>: met|missed"
inline void figure(const char* name, double value, const char* unit, const char* op, double goal, bool met)
{
    std::printf("%s: %.2f %s, goal %s %g %s: %s\n", name, value, unit, op, goal, unit, met ? "met" : "missed");
}

// The figure line with the engine under test after the figure's name.
inline void engine_figure(const char* name, double value, const char* unit, const char* op, double goal, bool met)
{
    const QByteArray named = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(name), test::engine_label()).toUtf8();
    figure(named.constData(), value, unit, op, goal, met);
}

// The figure line of a figure that must stay under its goal: met when the
// run's answer was sound and the value below the goal.
inline void engine_under_goal(const char* name, double value, const char* unit, double goal, bool sound)
{
    engine_figure(name, value, unit, "<", goal, sound && value < goal);
}

// `rows` rows of `table` written through the bulk writer in one
// transaction, row(i) giving the i-th (from 1).
template <typename Row>
void bulk_rows(connection& conn, const QString& table, const QStringList& columns, int rows, Row&& row)
{
    transaction tx(conn);
    bulk_inserter in(conn, table, columns);
    for (int i = 1; i <= rows; ++i)
        in.add(row(i));
    in.finish();
    tx.commit();
}

// One memory figure of /proc/self/status ("VmRSS", "VmHWM") in MB; 0 when
// it cannot be read.
inline double status_mb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The process's resident memory in MB; 0 when it cannot be read.
inline double resident_mb() { return status_mb("VmRSS"); }
// The most it held since it started or since reset_peak.
inline double peak_mb() { return status_mb("VmHWM"); }
// Starts the peak afresh at the present use.
inline void reset_peak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Fills `table` with `rows` generated rows in one statement: `values` is a
// select list over the row's number i, 1 .. rows. Prints how long it took.
inline void fill_generated(connection& conn, const QString& table, const QString& columns, const QString& values, int rows)
{
    QElapsedTimer t;
    t.start();
    transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < %3) SELECT %4 FROM n")
                  .arg(table, columns, QString::number(rows), values));
    tx.commit();
    std::printf("%s filled with %d rows in %lld ms\n", qPrintable(table), rows, t.elapsed());
}

// The databases filled_database made in this process.
inline std::vector<connection_params>& made_databases()
{
    static std::vector<connection_params> made;
    return made;
}

// Drops every database filled_database made (the PostgreSQL database, even
// while a connection still holds it; the SQLite file with its journal), so
// that runs do not pile up on the disk. Called at the end of a benchmark,
// also when it failed.
inline void drop_made_databases()
{
    for (const connection_params& made : made_databases()) {
        try {
            if (made.engine == engine_kind::postgres) {
                connection_params admin = made;
                admin.database = QStringLiteral("postgres");
                connection::open(admin)->exec(
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(made.database));
            } else {
                for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                    QFile::remove(made.database + QString::fromLatin1(suffix));
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "database %s not dropped: %s\n", qPrintable(made.database), e.what());
        }
    }
    made_databases().clear();
}

// Runs a benchmark's body: an exception is printed as an error and ends the
// benchmark with 1; either way the databases it filled are dropped.
template <typename F>
int run_benchmark(F&& body)
{
    int code = 0;
    try {
        body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        code = 1;
    }
    drop_made_databases();
    return code;
}

// A new database on the engine under test holding `tables`, filled by
// fill(conn) (dropped by drop_made_databases); the planner's statistics are
// brought current, and
// the time the filling took is printed with the number of rows.
template <typename F>
std::unique_ptr<connection> filled_database(const QStringList& tables, F&& fill, const char* table, int rows,
                                            const char* what)
{
    auto conn = test::fresh_database();
    made_databases().push_back(conn->params());
    test::create_tables(*conn, tables);
    QElapsedTimer t;
    t.start();
    fill(*conn);
    // Statistics as a working installation keeps them (a closing station's
    // optimize on SQLite, the autovacuum on PostgreSQL).
    conn->sql().refresh_statistics(*conn);
    (void)table;
    std::printf("engine %s: %d %s filled in %.1f s\n", qPrintable(test::engine_label()), rows, what,
                double(t.elapsed()) / 1000.0);
    return conn;
}

// Makes the contains-search index of `table` anew over the rows it holds
// and prints how long that took.
inline void time_contains_index(connection& conn, const QString& table, int rows)
{
    for (const index_def& i : schema::year().table(table).indexes) {
        if (!i.contains)
            continue;
        QElapsedTimer t;
        t.start();
        for (const QString& statement : conn.sql().create_index_sql(schema::year().table(table).name, i))
            conn.exec(statement);
        std::printf("engine %s: contains-search index %s built over %d rows in %.1f s\n",
                    qPrintable(test::engine_label()), qPrintable(i.name), rows, double(t.elapsed()) / 1000.0);
    }
}

// A table's row updates so far on PostgreSQL, all and those made in place
// (no index touched: pg_stat_user_tables' n_tup_upd, n_tup_hot_upd), this
// session's counts flushed first; {0, 0} on SQLite.
inline std::pair<double, double> row_update_counts(connection& conn, const QString& table)
{
    if (conn.engine() != engine_kind::postgres)
        return {0, 0};
    conn.exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    conn.exec(QStringLiteral("SELECT 1"));
    conn.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    const std::vector<QVariantList> counts =
        conn.rows(QStringLiteral("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_user_tables WHERE relname = ?"), {table});
    return counts.empty() ? std::pair<double, double>{0, 0}
                          : std::pair<double, double>{counts.front().at(0).toDouble(), counts.front().at(1).toDouble()};
}

} // namespace kavon::bench
