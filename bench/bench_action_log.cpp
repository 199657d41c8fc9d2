// The automation's action log of 10,000,000 rows (a year of 360 days, 20
// users, two companies), and the contracts' log of as many:
//   list a day of the log for one user (the query and its first page, as
//   "محاسبه" shows it), goal < 100 ms;
//   list a day of every user of the company, goal < 100 ms;
//   purge a month of the company's rows with the purge's row in the log
//   and the system log, as the secretariat's "حذف اطلاعات" does, goal < 5 s;
//   list a day of the contracts' log for one user, goal < 100 ms.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set); the row
// count can be lowered with the first argument.
#include <QApplication>
#include <cstdio>

#include "bench/bench_figures.h"
#include "contracts/contract_log.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/log/log_screen.h"
#include "secretariat/admin/action_log_form.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

constexpr int rounds = 9;
constexpr int users = 20;
constexpr int days = 360;

// Two digits of a number below 100, as text on either engine.
QString two(const QString& n) { return QStringLiteral("substr(CAST(100 + %1 AS TEXT), 2)").arg(n); }

// Row i (1 ..) is stamped on day i / per_day of 1403 (twelve months of
// thirty days), its second of that day i % per_day; user i % 20 + 1; one
// row in ten belongs to company 2.
void fill(connection& conn, int rows, const QString& table = QStringLiteral("kavon_carbar_control"))
{
    const int per_day = rows / days + 1;
    const QString day = QStringLiteral("(i / %1)").arg(per_day);
    const QString second = QStringLiteral("(i % %1)").arg(per_day);
    const QString stamp = QStringLiteral("'1403/' || %1 || '/' || %2 || '  ' || %3 || ':' || %4 || ':' || %5 || ' '")
                              .arg(two(day + QStringLiteral(" / 30 + 1")), two(day + QStringLiteral(" % 30 + 1")),
                                   two(second + QStringLiteral(" / 3600")), two(QStringLiteral("(%1 / 60 % 60)").arg(second)),
                                   two(second + QStringLiteral(" % 60")));
    transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO %4 (datetime, serial, name, amal, attach, company) "
                             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT %2, i % %3 + 1, 'كاربر ' || (i % %3 + 1), 'درج', 'نامه وارده ' || i, "
                             "CASE WHEN i % 10 = 9 THEN 2 ELSE 1 END FROM n")
                  .arg(rows - 1)
                  .arg(stamp)
                  .arg(users)
                  .arg(table));
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000000;
    return bench::run_benchmark([&] {
        std::shared_ptr<connection> conn = bench::filled_database(
            {QStringLiteral("kavon_carbar_control"), QStringLiteral("carbar_control"), QStringLiteral("gharar_carbar_control")},
            [rows](connection& c) {
                fill(c, rows);
                fill(c, rows, QStringLiteral("gharar_carbar_control"));
            },
            "kavon_carbar_control",
            rows, "action-log rows");
        const kit::log_screen_decl& decl = secretariat::action_log_screen();
        // A day's rows of one user of company 1: a 20th of the day's rows,
        // less the tenth of company 2.
        const int per_day = rows / days + 1;
        bool sound = true;
        const auto list_of = [&](const kit::log_screen_decl& decl, int round, std::optional<int> user) {
            const QString day = QStringLiteral("1403/%1/%2")
                                    .arg(2 + round % 10, 2, 10, QLatin1Char('0'))
                                    .arg(1 + round * 3 % 30, 2, 10, QLatin1Char('0'));
            store::query_model model(kit::log_query(*conn, decl, {day, day, user}, 1));
            model.set_trimmed(true);
            const int shown = model.rowCount();
            sound = sound && shown > 0 && model.value(0, 4).toString().startsWith(day);
            if (user)
                sound = sound && model.value(0, 2).toInt() == *user;
            return shown;
        };
        const auto list = [&](int round, std::optional<int> user) { return list_of(decl, round, user); };
        const double one_user = median_ms(rounds, [&](int r) { list(r, 1 + r % users); });
        const double contract_user =
            median_ms(rounds, [&](int r) { list_of(contracts::contract_log_screen(), r, 1 + r % users); });
        const double every_user = median_ms(rounds, [&](int r) { list(r, std::nullopt); });
        if (!sound)
            std::puts("unexpected: a listing did not give the day's rows");
        // A month of company 1 purged, three months in turn; the month's
        // rows of company 2 and the next month stay.
        const auto count = [&](const QString& where) {
            return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE ") + where).toLongLong();
        };
        const store::login who = test::store_login(*conn, 1);
        const double month = median_ms(3, [&](int r) {
            const QString m = QStringLiteral("1403/%1/").arg(7 + r, 2, 10, QLatin1Char('0'));
            kit::purge_log(who, secretariat::secretariat_log_screen(), m + QStringLiteral("01"), m + QStringLiteral("30"));
        });
        sound = sound && count(QStringLiteral("company = 1 AND datetime >= '1403/07/' AND datetime < '1403/10/'")) == 0 &&
                count(QStringLiteral("company = 2 AND datetime >= '1403/07/' AND datetime < '1403/10/'")) > 0 &&
                count(QStringLiteral("company = 1 AND datetime >= '1403/10/' AND datetime < '1403/11/'")) > 0 &&
                conn->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt() == 3;
        std::printf("engine %s: %d rows, about %d a day\n", qPrintable(test::engine_label()), rows, per_day);
        engine_figure("a day of the action log for one user", one_user, "ms", "<", 100, sound && one_user < 100);
        engine_figure("a day of the action log for every user", every_user, "ms", "<", 100, sound && every_user < 100);
        engine_figure("purging a month of the action log", month, "ms", "<", 5000, sound && month < 5000);
        engine_figure("a day of the contracts' log for one user", contract_user, "ms", "<", 100, sound && contract_user < 100);
    });
}
