// Finalising, un-finalising and final-finalising a year of 1,000,000
// incoming letters (every day of 1403 holding its share), with letters of
// another kind and another company beside them, by the automation's
// dialogs and by the secretariat's:
//   finalise the whole year of the kind (its proposal, the update and the
//   log row in one transaction), goal < 10 s;
//   un-finalise the whole year again, goal < 10 s;
//   final-finalise the finalised year (the secretariat's settings screen's
//   window), goal < 10 s.
// Each figure is the median of three runs, the actions taking turns; after
// a final-finalise the letters are made changeable again by hand, untimed,
// so that the next round finds the same work.
// On PostgreSQL it also prints the share of the letters' row updates the
// server made in place (no index touched), goal 100 %.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set); a first
// argument sets another number of letters of the kind (at least 10,000).
#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "kit/finalise/period_finalise.h"
#include "secretariat/finalise/period_finalise.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_figure;
using kavon::kit::period_action;

namespace {

int letters = 1000000;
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
    if (argc > 1)
        letters = std::max(10000, QByteArray(argv[1]).toInt());
    return bench::run_benchmark([] {
        auto conn = bench::filled_database(tables, fill, "kavon_sanad", letters + 2 * others, "letters");
        store::login who;
        who.conn = conn.get();
        who.company = 1;
        who.actor = {1, QStringLiteral("مدير"), 1};

        const auto count = [&](const char* flag) {
            return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE company = 1 AND no_sanad = 1 "
                                               "AND %1 = 1")
                                    .arg(QLatin1String(flag)))
                .toInt();
        };
        const auto neighbours_touched = [&] {
            return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE (final = 1 OR final_final = 1) "
                                               "AND (company <> 1 OR no_sanad <> 1)"))
                .toInt();
        };
        bool sound = true;
        // One action over the whole year: its proposal and its run, timed;
        // what it left checked, untimed.
        const auto timed = [&](const kit::finalise_member& member, period_action action, const char* name, int round) {
            QElapsedTimer t;
            t.start();
            kit::period_finalise rules(member, who, action);
            const kit::finalise_range r = rules.proposal();
            const store::save_outcome out = rules.run(r.from, r.to);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            const int finals = count("final"), ultimates = count("final_final");
            const bool left = action == period_action::finalise     ? finals == letters && ultimates == 0
                              : action == period_action::unfinalise ? finals == 0 && ultimates == 0
                                                                    : finals == letters && ultimates == letters;
            const bool ok = out.ok() && out.key.toInt() == letters && r.from == QStringLiteral("1403/01/01") &&
                            r.to == QStringLiteral("1403/12/29") && left && neighbours_touched() == 0;
            if (!ok)
                std::printf("unexpected: %s touched %d, proposed %s - %s, %d final, %d final for good (%s)\n", name,
                            out.key.toInt(), qPrintable(r.from), qPrintable(r.to), finals, ultimates,
                            qPrintable(out.message));
            sound = sound && ok;
            std::printf("round %d: %s %.0f ms\n", round + 1, name, ms);
            return ms;
        };
        const kit::finalise_member& automation = *secretariat::finalise_member_of_kind(1);
        const kit::finalise_member& plain = secretariat::secretariat_finalise_members().front();
        std::vector<double> finalise, unfinalise, plain_finalise, plain_unfinalise, ultimate;
        for (int round = 0; round < rounds; ++round) {
            finalise.push_back(timed(automation, period_action::finalise, "finalise", round));
            unfinalise.push_back(timed(automation, period_action::unfinalise, "un-finalise", round));
            plain_finalise.push_back(timed(plain, period_action::finalise, "secretariat finalise", round));
            ultimate.push_back(timed(plain, period_action::final_finalise, "secretariat final-finalise", round));
            // Letters final for good stay final: made changeable by hand.
            conn->exec(QStringLiteral("UPDATE kavon_sanad SET final_final = 0 WHERE company = 1 AND no_sanad = 1"));
            plain_unfinalise.push_back(timed(plain, period_action::unfinalise, "secretariat un-finalise", round));
        }
        const auto median_s = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2] / 1000.0;
        };
        if (!sound)
            std::puts("unexpected: a run did not change the whole year of the kind alone");
        const QString year = QStringLiteral("a year of %1 letters").arg(QLocale(QLocale::English).toString(letters));
        const struct {
            QString name;
            double s;
        } figures[] = {
            {QStringLiteral("finalise ") + year, median_s(finalise)},
            {QStringLiteral("un-finalise ") + year, median_s(unfinalise)},
            {QStringLiteral("secretariat: finalise ") + year, median_s(plain_finalise)},
            {QStringLiteral("secretariat: un-finalise ") + year, median_s(plain_unfinalise)},
            {QStringLiteral("secretariat: final-finalise ") + year, median_s(ultimate)},
        };
        for (const auto& f : figures)
            engine_figure(f.name.toUtf8().constData(), f.s, "s", "<", 10, sound && f.s < 10);
        if (conn->engine() == engine_kind::postgres) {
            // The server's counts of this session's updates, flushed now.
            conn->exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
            conn->exec(QStringLiteral("SELECT 1"));
            conn->exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
            const std::vector<QVariantList> counts = conn->rows(QStringLiteral(
                "SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_user_tables WHERE relname = 'kavon_sanad'"));
            const double updated = counts.empty() ? 0 : counts.front().at(0).toDouble();
            const double in_place = counts.empty() ? 0 : counts.front().at(1).toDouble();
            const double share = updated > 0 ? 100.0 * in_place / updated : 0;
            std::printf("letters' row updates: %.0f, in place: %.0f\n", updated, in_place);
            engine_figure("letters' rows updated in place", share, "%", "=", 100, share >= 99.95);
        }
    });
}
