// A centre code used by 1,000,000 ledger lines (and a few rows of every
// other table that holds centre codes): the use check of an unused code
// (every place probed), then the code change that moves all those uses.
//
//   build/bench/bench_centres            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_centres
#include <QCoreApplication>
#include <QElapsedTimer>
#include <climits>
#include <cstdio>

#include "centres/centre_kind.h"
#include "centres/centre_register.h"
#include "centres/code_tools.h"
#include "database/connection.h"
#include "database/schema.h"
#include "database/store/usage_registry.h"
#include "bench/bench_figures.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::centres;

namespace {

constexpr qint64 uses = 1000000;

void figure(const char* name, qint64 ms, qint64 goal)
{
    const QByteArray label = (test::engine_label() + QLatin1Char(' ') + QLatin1String(name)).toUtf8();
    bench::figure(label.constData(), double(ms), "ms", "<", double(goal), ms < goal);
}

// Doubles a table's rows until it holds at least `rows`.
void grow(connection& conn, const QString& table, qint64 rows)
{
    QStringList columns;
    for (const column_def& c : schema::year().find(table)->columns)
        columns << c.name;
    const QString list = columns.join(QStringLiteral(", "));
    for (qint64 have = conn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong(); have < rows;
         have *= 2) {
        transaction tx(conn);
        conn.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1").arg(table, list));
        tx.commit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto conn = test::fresh_database();
    QStringList tables{QStringLiteral("center"), QStringLiteral("tables_status"), QStringLiteral("carbar_control"),
                       QStringLiteral("sale_request")};
    for (const auto& [table, column] : centre().rewrite)
        if (!tables.contains(table))
            tables << table;
    test::create_tables(*conn, tables);
    conn->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('011', 'a', 1), ('022', 'b', 1)"));
    for (const auto& [table, column] : centre().rewrite)
        test::put_row(*conn, table, {{column, QStringLiteral("011")}, {QStringLiteral("company"), 1}});
    {
        transaction tx(*conn);
        for (int i = 0; i < 1000; ++i)
            test::put_row(*conn, QStringLiteral("hasab_sanad_radif"),
                          {{QStringLiteral("center"), QStringLiteral("011")}, {QStringLiteral("serial"), i},
                           {QStringLiteral("company"), 1}});
        tx.commit();
    }
    grow(*conn, QStringLiteral("hasab_sanad_radif"), uses);
    const qint64 rows = conn->scalar(QStringLiteral("SELECT count(*) FROM hasab_sanad_radif")).toLongLong();
    std::printf("%s rows using the code: %lld\n", qPrintable(test::engine_label()), rows);

    centre_register reg(*conn, centre(), 1);
    qint64 check_best = LLONG_MAX;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        if (reg.use_of(QStringLiteral("033")))
            return 1;
        check_best = std::min(check_best, t.elapsed());
    }
    QElapsedTimer t;
    t.start();
    const companies::log_actor actor{1, QStringLiteral("bench"), 1};
    if (!change_code(*conn, centre(), 1, QStringLiteral("011"), QStringLiteral("022"), actor).done)
        return 1;
    const qint64 change = t.elapsed();
    if (reg.use_of(QStringLiteral("011")))
        return 1;
    figure("use check of an unused code", check_best, 50);
    figure("code change over 1000000 uses", change, 10000);
    return 0;
}
