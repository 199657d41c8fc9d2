// The five letter statistics over one year of 1,000,000 finalised letters
// of the three kinds (3,000,000 referral lines beside them), 2,000
// subjects, 300 actioners, 200 centres, 100 projects and a handful of
// dispatch kinds, types, classes and priorities; and the secretariat's
// report tree opened from its menu's form name. Run by hand, on each engine:
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=sqlite build/bench/bench_letter_statistics
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg     build/bench/bench_letter_statistics
// The goal of each statistic: counted over the year and shown under 2 s; the
// report tree opens under 50 ms; a statistic whose rows differ from the
// letters filled misses its goal. The kinds statistic (its four columns
// grouped together in one pass) is also stated as a ratio to the plain
// statement that counts the same: one GROUP BY of the four columns with
// the three kinds' sums over the year's final letters, typed as a user
// would and measured in the same run (the median of three each), goal
// <= 1.2, both times printed.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <array>
#include <cstdio>
#include <map>

#include "bench/bench_figures.h"
#include "bench/sender_fill.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "masterdata/masterdata_forms.h"
#include "secretariat/reports/letter_statistics.h"
#include "secretariat/reports/statistics_screen.h"
#include "secretariat/secretariat_forms.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "tests/support/admin_session.h"

using namespace kavon;

namespace {

constexpr int letters = 1000000;
constexpr int lines_per_letter = 3;

void fill(connection& conn)
{
    bench::fill_unindexed(conn, QStringLiteral("kavon_sanad"), [&] {
        bench::fill_generated(
            conn, QStringLiteral("kavon_sanad"),
            QStringLiteral("company, no_sanad, daftar_num, daftar_date, nameh_num, nameh_date, mozoh, aghdam, center, "
                           "projeh, morsal, nameh, tabag, olaviat, final"),
            QStringLiteral("1, i % 3 + 1, i, %1, 'ن/' || i, %1, 'موضوع ' || (i % 2000), 'اقدام ' || (i % 300), "
                           "'C' || (i % 201), 'P' || (i % 101), CASE WHEN i % 9 = 0 THEN '' ELSE 'مرسله ' || (i % 8) END, "
                           "'نوع ' || (i % 10), 'طبقه ' || (i % 6), 'الويت ' || (i % 4), 1")
                .arg(bench::rising_date_sql()),
            letters);
    });
    bench::fill_unindexed(conn, QStringLiteral("kavon_arja"), [&] {
        bench::fill_generated(conn, QStringLiteral("kavon_arja"),
                              QStringLiteral("daftar_num, radif, mahal, aghdam, olaviat, arja_date, company"),
                              QStringLiteral("(i - 1) / %1 + 1, (i - 1) % %1 + 1, 'محل ' || (i % 200), 'جهت اقدام', "
                                             "'عادي', '1403/01/01', 1")
                                  .arg(lines_per_letter),
                              letters * lines_per_letter);
    });
    // Every code but the last of each list names a centre or project.
    bench::fill_generated(conn, QStringLiteral("center"), QStringLiteral("center_code, center_name, company"),
                          QStringLiteral("'C' || (i - 1), 'مركز ' || ((i - 1) % 150), 1"), 200);
    bench::fill_generated(conn, QStringLiteral("projeh"), QStringLiteral("projeh_code, projeh_name, company"),
                          QStringLiteral("'P' || (i - 1), 'پروژه ' || (i - 1), 1"), 100);
}

using counts = std::array<qint64, 4>;   // incoming, outgoing, internal, all

// What `form_name` should count over the letters fill() wrote, by row key:
// every letter falls in the year; a centre or project code no row holds
// drops out, centres of one name share a row; the kinds statistic counts
// each of its four columns (dispatch kind, letter kind, class, priority) in
// its own block, blank dispatch kinds left out.
std::map<QString, counts> expected(const QString& form_name)
{
    std::map<QString, counts> out;
    const auto add = [&](const QString& key, int i) {
        counts& c = out[key];
        ++c[size_t(i % 3)];
        ++c[3];
    };
    for (int i = 1; i <= letters; ++i) {
        if (form_name == QLatin1String("kavon_amar_mozoh")) {
            add(QStringLiteral("موضوع %1").arg(i % 2000), i);
        } else if (form_name == QLatin1String("kavon_amar_aghdam")) {
            add(QStringLiteral("اقدام %1").arg(i % 300), i);
        } else if (form_name == QLatin1String("kavon_amar_center")) {
            if (i % 201 < 200)
                add(QStringLiteral("مركز %1").arg(i % 201 % 150), i);
        } else if (form_name == QLatin1String("kavon_amar_projeh")) {
            if (i % 101 < 100)
                add(QStringLiteral("پروژه %1").arg(i % 101), i);
        } else {
            if (i % 9 != 0)
                add(QStringLiteral("مرسله - مرسله %1").arg(i % 8), i);
            add(QStringLiteral("موضوع - نوع %1").arg(i % 10), i);   // the letter kind's block
            add(QStringLiteral("طبقه - طبقه %1").arg(i % 6), i);
            add(QStringLiteral("الويت - الويت %1").arg(i % 4), i);
        }
    }
    return out;
}

// The rows the screen shows against what fill() wrote; prints the first
// difference.
bool counted_right(const QString& form_name, const std::vector<secretariat::reports::statistic_row>& rows)
{
    const std::map<QString, counts> want = expected(form_name);
    std::map<QString, counts> got;
    for (const auto& r : rows) {
        counts& c = got[r.key];
        c[0] += r.incoming;
        c[1] += r.outgoing;
        c[2] += r.internal;
        c[3] += r.all;
    }
    if (got == want)
        return true;
    std::printf("%s: %zu rows counted, %zu expected\n", qPrintable(form_name), got.size(), want.size());
    for (const auto& [key, c] : want) {
        const auto at = got.find(key);
        if (at == got.end() || at->second != c) {
            std::printf("  row %s: %lld letters counted, %lld expected\n", qPrintable(key),
                        at == got.end() ? -1LL : at->second[3], c[3]);
            break;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([] {
        std::shared_ptr<connection> conn = bench::filled_database(
            {QStringLiteral("kavon_sanad"), QStringLiteral("kavon_arja"), QStringLiteral("center"),
             QStringLiteral("projeh"), QStringLiteral("Kavon_setup"), QStringLiteral("carbar_report"),
             QStringLiteral("carbar_report_select"), QStringLiteral("tables_status")},
            fill, "kavon_sanad", letters, "letters");

        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1200, 800);
        main.show();
        set_form_host(area);
        masterdata::register_list_forms();
        register_secretariat_forms();
        current_login() = test::admin_session(conn, 1, 1);

        for (const secretariat::reports::statistic_decl& d : secretariat::reports::letter_statistics()) {
            secretariat::reports::statistics_screen screen(d, current_login());
            screen.from_date()->set_date_text(QStringLiteral("1403/01/01"));
            screen.to_date()->set_date_text(QStringLiteral("1403/12/30"));
            bool sound = true;
            qint64 counted = 0;
            const double ms = bench::median_ms(3, [&](int) {
                sound = screen.calculate() && screen.grid()->row_count() > 0 && sound;
            });
            for (const auto& r : screen.rows()->statistic_rows())
                counted += r.all;
            std::printf("%s: %d rows, %lld letters counted\n", qPrintable(d.form_name), screen.rows()->rowCount(),
                        counted);
            sound = counted_right(d.form_name, screen.rows()->statistic_rows()) && sound;
            const QByteArray name = QStringLiteral("%1 over a year of 1,000,000 letters").arg(d.form_name).toUtf8();
            bench::engine_figure(name.constData(), ms / 1000.0, "s", "<", 2, sound && ms < 2000);
            if (d.form_name == QLatin1String("kavon_amar_morsal")) {
                const QString plain = QStringLiteral(
                    "SELECT morsal, nameh, tabag, olaviat, SUM(CASE WHEN no_sanad = 1 THEN 1 ELSE 0 END), "
                    "SUM(CASE WHEN no_sanad = 2 THEN 1 ELSE 0 END), SUM(CASE WHEN no_sanad = 3 THEN 1 ELSE 0 END), "
                    "COUNT(*) FROM kavon_sanad WHERE final = 1 AND company = 1 AND daftar_date >= '1403/01/01' "
                    "AND daftar_date <= '1403/12/30' GROUP BY morsal, nameh, tabag, olaviat");
                qint64 plain_letters = 0;
                const double plain_ms = bench::median_ms(3, [&](int) {
                    plain_letters = 0;
                    for (const QVariantList& r : conn->rows(plain))
                        plain_letters += r.at(7).toLongLong();
                });
                const bool same = plain_letters == letters;
                std::printf("%s: %.0f ms, the plain statement %.0f ms (%lld letters)\n", qPrintable(d.form_name), ms,
                            plain_ms, plain_letters);
                const QByteArray against = name + " against the plain statement";
                bench::engine_figure(against.constData(), ms / plain_ms, "x", "<=", 1.2,
                                     sound && same && ms / plain_ms <= 1.2);
            }
        }

        bool shown = true;
        const double tree_ms = bench::median_ms(21, [&](int) {
            shown = open_form(QStringLiteral("kavon_report")) && shown;
            QCoreApplication::processEvents();
            shown = !area->subWindowList().isEmpty() && shown;
            area->closeAllSubWindows();
            QCoreApplication::processEvents();
        });
        bench::engine_figure("secretariat report tree opened", tree_ms, "ms", "<", 50, shown && tree_ms < 50);
    });
}
