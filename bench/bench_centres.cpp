// A centre code used by 1,000,000 ledger lines (and a few rows of every
// other table that holds centre codes): the use check of an unused code
// (every place probed), then the code change that moves all those uses,
// timed against plain UPDATE statements moving the same uses.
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

// Doubles the ledger until it holds at least `rows` lines: each copy takes
// the next document serials, so serials grow along the ledger, four lines
// to a document, as documents are written.
void grow(connection& conn, qint64 rows)
{
    const QString table = QStringLiteral("hasab_sanad_radif");
    QStringList columns, values;
    for (const column_def& c : schema::year().find(table)->columns) {
        columns << c.name;
        values << c.name;
    }
    const int serial = int(columns.indexOf(QStringLiteral("serial")));
    for (qint64 have = conn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong(); have < rows;
         have *= 2) {
        values[serial] = QStringLiteral("serial + %1").arg(have / 4);
        transaction tx(conn);
        conn.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 ORDER BY serial")
                      .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        tx.commit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kavon::test::register_usage_places();   // the places every folder contributes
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
        // Lines on accounts of every level: 9 groups, 40 general, 300
        // subsidiary and 900 detail accounts.
        for (int i = 0; i < 1000; ++i) {
            const QString n1 = QString::number(i % 9 + 1), n2 = QStringLiteral("%1").arg(i % 40, 2, 10, QLatin1Char('0')),
                          n3 = QStringLiteral("%1").arg(i % 300, 4, 10, QLatin1Char('0')),
                          n4 = QStringLiteral("%1").arg(i * 7 % 900, 6, 10, QLatin1Char('0'));
            test::put_row(*conn, QStringLiteral("hasab_sanad_radif"),
                          {{QStringLiteral("center"), QStringLiteral("011")}, {QStringLiteral("serial"), i / 4},
                           {QStringLiteral("number"), n1 + n2 + n3 + n4}, {QStringLiteral("number1"), n1},
                           {QStringLiteral("number2"), n2}, {QStringLiteral("number3"), n3},
                           {QStringLiteral("number4"), n4}, {QStringLiteral("number5"), QStringLiteral("")},
                           {QStringLiteral("debit"), (i % 2) * 1000 * (i + 1)},
                           {QStringLiteral("credit"), (1 - i % 2) * 1000 * i},
                           {QStringLiteral("company"), 1}});
        }
        tx.commit();
    }
    grow(*conn, uses);
    // A year's ledger has long been settled by the server's own upkeep; a
    // table filled a moment ago would have that upkeep run during the change.
    conn->exec(QStringLiteral("VACUUM"));
    conn->exec(QStringLiteral("ANALYZE"));
    const qint64 rows = conn->scalar(QStringLiteral("SELECT count(*) FROM hasab_sanad_radif")).toLongLong();
    std::printf("%s rows using the code: %lld\n", qPrintable(test::engine_label()), rows);

    const companies::log_actor actor{1, QStringLiteral("bench"), 1};
    store::register_store reg(*centre_register(centre()), store::login{conn.get(), 1, actor, {}});
    qint64 check_best = LLONG_MAX;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        if (reg.use_of(QStringLiteral("033")))
            return 1;
        check_best = std::min(check_best, t.elapsed());
    }
    // The code change against plain UPDATE statements doing the same
    // rewrite of the same rows in one transaction: each moves every use
    // between the two codes, turn about, each going first in every other
    // round; the best round of each counts.
    const auto plain = [&](const QString& from, const QString& to) {
        transaction tx(*conn);
        for (const auto& [table, column] : centre().rewrite)
            conn->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND company = ?").arg(table, column),
                       {to, from, 1});
        tx.commit();
    };
    qint64 change = LLONG_MAX, statements = LLONG_MAX;
    QString at = QStringLiteral("011"), other = QStringLiteral("022");
    for (int round = 0; round < 4; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            QElapsedTimer t;
            t.start();
            if ((round + turn) % 2 == 0) {
                plain(at, other);
                statements = std::min(statements, t.elapsed());
            } else {
                if (!change_code(*conn, centre(), 1, at, other, actor).done)
                    return 1;
                change = std::min(change, t.elapsed());
            }
            std::swap(at, other);
        }
    }
    if (reg.use_of(other))
        return 1;
    std::printf("%s code change %lld ms, plain statements %lld ms\n", qPrintable(test::engine_label()), change,
                statements);
    figure("use check of an unused code", check_best, 50);
    figure("code change over 1000000 uses", change, 10000);
    const double ratio = double(change) / double(std::max<qint64>(statements, 1));
    const QByteArray label = (test::engine_label() + QStringLiteral(" code change against plain statements")).toUtf8();
    bench::figure(label.constData(), ratio, "x", "<=", 1.2, ratio <= 1.2);
    return 0;
}
