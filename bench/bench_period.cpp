// Finalising and un-finalising a year of 1,000,000 incoming letters (every
// day of 1403 holding its share), with letters of another kind and another
// company beside them:
//   finalise the whole year of the kind (its proposal, the update and the
//   log row in one transaction), goal < 10 s;
//   un-finalise the whole year again, goal < 10 s.
// Each figure is the median of three runs, the two actions taking turns.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QCoreApplication>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "kit/finalise/period_finalise.h"
#include "secretariat/finalise/period_finalise.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::figure;
using kavon::kit::period_action;

namespace {

constexpr int letters = 1000000;
constexpr int others = 100000;
constexpr int rounds = 3;

const QStringList tables{"kavon_sanad", "kavon_carbar_control"};

// `count` letters of `kind` and `company` from number 1, spread over the
// months and days of 1403.
void fill_letters(connection& conn, int kind, int company, int count)
{
    const QString month = QStringLiteral("(1 + (i - 1) * 12 / %1)").arg(count);
    const QString day = QStringLiteral("(1 + i % 29)");
    const QString two = QStringLiteral("CASE WHEN %1 < 10 THEN '0' ELSE '' END || %1");
    conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, nameh_date, mozoh, vahead_gir,"
                             " faras, company, no_sanad) "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT i, '1403/' || %2 || '/' || %3, 'ن/' || i, '1403/01/01', 'موضوع ' || (i % 20000), "
                             "'دبيرخانه', '0', %4, %5 FROM n")
                  .arg(count)
                  .arg(two.arg(month), two.arg(day))
                  .arg(company)
                  .arg(kind));
}

void fill(connection& conn)
{
    transaction tx(conn);
    fill_letters(conn, 1, 1, letters);
    fill_letters(conn, 2, 1, others);
    fill_letters(conn, 1, 2, others);
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        auto conn = bench::filled_database(tables, fill, "kavon_sanad", letters + 2 * others, "letters");
        store::login who;
        who.conn = conn.get();
        who.company = 1;
        who.actor = {1, QStringLiteral("مدير"), 1};
        const kit::finalise_member& member = *secretariat::finalise_member_of_kind(1);

        const auto count = [&](int final) {
            return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = 1 AND no_sanad = 1 "
                                               "AND final = ?"),
                                {final})
                .toInt();
        };
        const auto neighbours_final = [&] {
            return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE final = 1 AND "
                                               "(company <> 1 OR no_sanad <> 1)"))
                .toInt();
        };
        bool sound = true;
        std::vector<double> finalise, unfinalise;
        for (int round = 0; round < rounds; ++round) {
            for (const period_action action : {period_action::finalise, period_action::unfinalise}) {
                QElapsedTimer t;
                t.start();
                kit::period_finalise rules(member, who, action);
                const kit::finalise_range r = rules.proposal();
                const store::save_outcome out = rules.run(r.from, r.to);
                const double ms = double(t.nsecsElapsed()) / 1e6;
                (action == period_action::finalise ? finalise : unfinalise).push_back(ms);
                const bool finalised = action == period_action::finalise;
                sound = sound && out.ok() && out.key.toInt() == letters && r.from == QStringLiteral("1403/01/01") &&
                        r.to == QStringLiteral("1403/12/29") && count(finalised ? 1 : 0) == letters &&
                        neighbours_final() == 0;
                std::printf("round %d: %s %.0f ms\n", round + 1, finalised ? "finalise" : "un-finalise", ms);
            }
        }
        std::sort(finalise.begin(), finalise.end());
        std::sort(unfinalise.begin(), unfinalise.end());
        const double f = finalise[rounds / 2] / 1000.0, u = unfinalise[rounds / 2] / 1000.0;
        if (!sound)
            std::puts("unexpected: a run did not change the whole year of the kind alone");
        figure("finalise a year of 1,000,000 letters", f, "s", "<", 10, sound && f < 10);
        figure("un-finalise a year of 1,000,000 letters", u, "s", "<", 10, sound && u < 10);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
