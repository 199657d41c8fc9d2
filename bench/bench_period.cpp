// Finalising, un-finalising and final-finalising a year of 1,000,000
// incoming letters (every day of 1403 holding its share), with letters of
// another kind and another company beside them, by the automation's
// dialogs and by the secretariat's:
//   finalise the whole year of the kind (its proposal, the update and the
//   log row in one transaction), goal < 10 s;
//   un-finalise the whole year again, goal < 10 s;
//   final-finalise the finalised year (the secretariat's settings screen's
//   window), goal < 10 s.
// On PostgreSQL each goal is < 20 s. Each figure is the median of three
// runs, the actions taking turns; before the last un-finalise the letters
// final for good are made changeable again by hand, untimed, so that every
// round finds the same work. Each round then makes the same changes by the
// plain UPDATE statements they amount to (no proposal, lock or log row),
// in the same order, and each action is also stated as a ratio to its
// plain statement, goal <= 1.2 (each plain statement followed, untimed, by
// the upkeep the product's run ends with, whose time is printed: the price
// of finding the pages with room again). The product's run leaves that
// upkeep to the background: the user does not wait for it, and the next
// action waits for it only when it comes sooner than the upkeep ends; here
// each action's upkeep is waited for, untimed, before the next action, and
// the time it went on after the run is printed.
// On PostgreSQL it also prints, per action, the share of its row updates
// the server made in place (no index touched; pg_stat_user_tables'
// n_tup_hot_upd / n_tup_upd), goal >= 99 %, and the plain statement's.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set); a first
// argument sets another number of letters of the kind (at least 10,000).
#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/schema.h"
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

const QStringList tables{"kavon_sanad", "kavon_carbar_control", "period_run_spans"};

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
        const bool pg = conn->engine() == engine_kind::postgres;
        // The server's counts of the letters' row updates so far, all and
        // those made in place (PostgreSQL; this session's counts flushed).
        const auto update_counts = [&] { return bench::row_update_counts(*conn, QStringLiteral("kavon_sanad")); };
        // What one kind of step measured over the rounds: its times, and
        // the row updates it made (all, in place).
        struct measured {
            std::vector<double> ms;
            std::vector<double> proposal_ms;   // the product's proposal, within ms
            std::vector<double> vacuum_ms;     // the upkeep after it, outside ms
            double updated = 0, in_place = 0;
        };
        const auto record = [&](measured& m, double ms, const std::pair<double, double>& before) {
            const std::pair<double, double> after = update_counts();
            m.ms.push_back(ms);
            m.updated += after.first - before.first;
            m.in_place += after.second - before.second;
        };
        const auto left_as = [&](period_action action) {
            const int finals = count("final"), ultimates = count("final_final");
            return action == period_action::finalise     ? finals == letters && ultimates == 0
                   : action == period_action::unfinalise ? finals == 0 && ultimates == 0
                                                         : finals == letters && ultimates == letters;
        };
        // One action over the whole year: its proposal and its run, timed;
        // what it left checked, untimed.
        const auto timed = [&](measured& m, const kit::finalise_member& member, period_action action, const char* name,
                               int round) {
            const std::pair<double, double> before = update_counts();
            QElapsedTimer t;
            t.start();
            kit::period_finalise rules(member, who, action);
            const kit::finalise_range r = rules.proposal();
            m.proposal_ms.push_back(double(t.nsecsElapsed()) / 1e6);
            const store::save_outcome out = rules.run(r.from, r.to);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            // The upkeep in the background ended, untimed: the next action
            // finds the room it made as a user's next action would.
            t.restart();
            await_background_upkeep();
            m.vacuum_ms.push_back(double(t.nsecsElapsed()) / 1e6);
            record(m, ms, before);
            const bool ok = out.ok() && out.key.toInt() == letters && r.from == QStringLiteral("1403/01/01") &&
                            r.to == QStringLiteral("1403/12/29") && left_as(action) && neighbours_touched() == 0;
            if (!ok)
                std::printf("unexpected: %s touched %d, proposed %s - %s, %d final, %d final for good (%s)\n", name,
                            out.key.toInt(), qPrintable(r.from), qPrintable(r.to), count("final"), count("final_final"),
                            qPrintable(out.message));
            sound = sound && ok;
            std::printf("round %d: %s %.0f ms\n", round + 1, name, ms);
        };
        // The same rows changed by the plain UPDATE the action amounts to,
        // typed as one statement; timed alone.
        const auto plain_update = [&](measured& m, const kit::finalise_member& member, period_action action,
                                      const char* name, int round) {
            const number_scope& set = action == period_action::finalise     ? member.set
                                      : action == period_action::unfinalise ? member.unfinalise_set
                                                                            : member.ultimate_set;
            const number_scope& only = action == period_action::finalise     ? number_scope{}
                                       : action == period_action::unfinalise ? member.unfinalise_only
                                                                             : member.ultimate_only;
            QStringList sets, where{QStringLiteral("company = 1")};
            for (const auto& [column, value] : set)
                sets << QStringLiteral("%1 = %2").arg(column, value.toString());
            if (action == period_action::finalise && !member.user_column.isEmpty())
                sets << member.user_column + QStringLiteral(" = 'مدير'");
            for (const auto& [column, value] : member.kind)
                where << QStringLiteral("%1 = %2").arg(column, value.toString());
            for (const auto& [column, value] : only)
                where << QStringLiteral("%1 = %2").arg(column, value.toString());
            where << member.range_column + QStringLiteral(" BETWEEN '1403/01/01' AND '1403/12/29'");
            const QString sql = QStringLiteral("UPDATE kavon_sanad SET %1 WHERE %2")
                                    .arg(sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
            const std::pair<double, double> before = update_counts();
            QElapsedTimer t;
            t.start();
            const int changed = conn->exec(sql).numRowsAffected();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            record(m, ms, before);
            // The upkeep the product does after its run, here untimed, so
            // that each plain statement finds the pages as the product's
            // action found them; its time is the price of that upkeep.
            t.restart();
            clear_old_row_versions(*conn, QStringLiteral("kavon_sanad"));
            await_background_upkeep();
            m.vacuum_ms.push_back(double(t.nsecsElapsed()) / 1e6);
            const bool ok = changed == letters && left_as(action) && neighbours_touched() == 0;
            if (!ok)
                std::printf("unexpected: plain %s changed %d\n", name, changed);
            sound = sound && ok;
            std::printf("round %d: plain %s %.0f ms\n", round + 1, name, ms);
        };
        // The room the pages leave for a run's new row versions costs disk.
        if (pg)
            std::printf("the letters' table holds %.0f MB (fillfactor %d)\n",
                        conn->scalar(QStringLiteral("SELECT pg_relation_size('kavon_sanad')")).toDouble() / 1048576.0,
                        schema::year().table(QStringLiteral("kavon_sanad")).fill_factor);
        const kit::finalise_member& automation = *secretariat::finalise_member_of_kind(1);
        const kit::finalise_member& plain = secretariat::secretariat_finalise_members().front();
        // Each action in the order a year's close takes them, then the same
        // rows by the plain statements in the same order.
        const struct {
            const char* name;
            const kit::finalise_member* member;
            period_action action;
        } steps[] = {
            {"finalise", &automation, period_action::finalise},
            {"un-finalise", &automation, period_action::unfinalise},
            {"secretariat: finalise", &plain, period_action::finalise},
            {"secretariat: final-finalise", &plain, period_action::final_finalise},
            {"secretariat: un-finalise", &plain, period_action::unfinalise},
        };
        constexpr int step_count = int(std::size(steps));
        std::vector<measured> product(step_count), statement(step_count);
        // Letters final for good stay final: made changeable by hand,
        // untimed, before the last step.
        const auto reopen = [&] {
            conn->exec(QStringLiteral("UPDATE kavon_sanad SET final_final = 0 WHERE company = 1 AND no_sanad = 1"));
        };
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < step_count; ++i) {
                if (i == step_count - 1)
                    reopen();
                timed(product[size_t(i)], *steps[i].member, steps[i].action, steps[i].name, round);
            }
            for (int i = 0; i < step_count; ++i) {
                if (i == step_count - 1)
                    reopen();
                plain_update(statement[size_t(i)], *steps[i].member, steps[i].action, steps[i].name, round);
            }
        }
        const auto median_s = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2] / 1000.0;
        };
        if (!sound)
            std::puts("unexpected: a run did not change the whole year of the kind alone");
        const QString year = QStringLiteral("a year of %1 letters").arg(QLocale(QLocale::English).toString(letters));
        const double goal_s = pg ? 20 : 10;
        for (int i = 0; i < step_count; ++i) {
            const measured& m = product[size_t(i)];
            const measured& p = statement[size_t(i)];
            const double s = median_s(m.ms), plain_s = median_s(p.ms), ratio = s / plain_s;
            const QByteArray name = (QString::fromUtf8(steps[i].name) + u' ' + year).toUtf8();
            std::printf("%s: product %.2f s (its proposal %.2f s; its upkeep went on %.2f s after it in the "
                        "background), plain UPDATE of the same rows %.2f s, the upkeep after it %.2f s\n",
                        name.constData(), s, median_s(m.proposal_ms), median_s(m.vacuum_ms), plain_s,
                        median_s(p.vacuum_ms));
            engine_figure(name.constData(), s, "s", "<", goal_s, sound && s < goal_s);
            engine_figure((name + " against the plain UPDATE").constData(), ratio, "x", "<=", 1.2,
                          sound && ratio <= 1.2);
            if (pg) {
                const double share = m.updated > 0 ? 100.0 * m.in_place / m.updated : 0;
                const double plain_share = p.updated > 0 ? 100.0 * p.in_place / p.updated : 0;
                std::printf("%s: %.0f row updates, %.0f in place; the plain UPDATE's %.1f %% in place\n",
                            name.constData(), m.updated, m.in_place, plain_share);
                engine_figure((name + ": rows updated in place").constData(), share, "%", ">=", 99, share >= 99);
            }
        }
    });
}
