// The screens of the secretariat's administration, each opened by its form
// name as its menu item or button opens it, over a big database: 1,000,000
// letters of each kind (by the runs, the days of the first 600,000
// finalised, those of the first 300,000 final for good) with 4,000,000 referral and copy lines, a scanned
// page and a stored file each, 10,000,000 activity-log rows, 100,000
// parties, 2,000 work dossiers and the correspondent lists of the company
// (2,000 business, 500 internal rows):
//   the three finalise dialogs, the un-finalise and final-finalise windows,
//   the letter move, the export and the import, the work dossiers, both
//   correspondent lists and the activity log, each shown and laid out,
//   goal < 50 ms each (the median of nine openings, after one that pays
//   for fonts and styles);
//   then the same year as an older version leaves it, the next 100,000
//   letters of each kind made final and final for good by plain statements
//   and no span kept: each of the five period windows opened once (which
//   marks its kind's spans, its time printed) and nine times after,
//   goal < 50 ms each (the median).
//   QT_QPA_PLATFORM=offscreen build/bench/bench_secretariat_admin_screens            (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_secretariat_admin_screens
// A first argument sets another number of letters a kind (the log rows ten
// times that) for a quicker trial.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "bench/letter_fill.h"
#include "kit/finalise/period_finalise.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"
#include "kit/work/long_task.h"
#include "masterdata/masterdata_forms.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"

using namespace kavon;
using kavon::bench::engine_figure;

namespace {

constexpr int rounds = 9;
constexpr int parties = 100000;
constexpr int dossiers = 2000;
constexpr int business_rows = 2000;
constexpr int internal_rows = 500;

// Two digits of a number below 100, as text on either engine.
QString two(const QString& n) { return QStringLiteral("substr(CAST(100 + %1 AS TEXT), 2)").arg(n); }

void fill(connection& conn, const bench::letter_shape& shape, int log_rows)
{
    bench::fill_letters(conn, shape);
    // Each kind finalised and final-finalised by the secretariat's own runs,
    // as a year's letters come to be: up to the day of its 600,000th and
    // 300,000th letter.
    store::login who{&conn, 1, {1, QStringLiteral("دبير"), 1}};
    for (const kit::finalise_member& m : secretariat::secretariat_finalise_members()) {
        const int kind = m.kind.front().second.toInt();
        const auto day_of = [&](int number) {
            return conn
                .scalar(QStringLiteral("SELECT daftar_date FROM kavon_sanad WHERE company = 1 AND no_sanad = ? AND daftar_num = ?"),
                        {kind, number})
                .toString();
        };
        const QString first = day_of(1);
        if (!kit::period_finalise(m, who).run(first, day_of(shape.letters * 6 / 10)).ok()
            || !kit::period_finalise(m, who, kit::period_action::final_finalise).run(first, day_of(shape.letters * 3 / 10)).ok())
            throw std::runtime_error("the letters were not finalised");
    }
    // The log: a year of 360 days, twenty users, one row in ten of company 2.
    const int per_day = log_rows / 360 + 1;
    const QString day = QStringLiteral("((i - 1) / %1)").arg(per_day);
    const QString second = QStringLiteral("((i - 1) % %1)").arg(per_day);
    bench::fill_unindexed(conn, QStringLiteral("kavon_carbar_control"), [&] {
        bench::fill_generated(
            conn, QStringLiteral("kavon_carbar_control"), QStringLiteral("datetime, serial, name, amal, attach, company"),
            QStringLiteral("'1403/' || %1 || '/' || %2 || '  ' || %3 || ':' || %4 || ':' || %5 || ' ', i % 20 + 1, "
                           "'كاربر ' || (i % 20 + 1), 'درج', 'نامه وارده ' || i, CASE WHEN i % 10 = 9 THEN 2 ELSE 1 END")
                .arg(two(day + QStringLiteral(" / 30 + 1")), two(day + QStringLiteral(" % 30 + 1")),
                     two(second + QStringLiteral(" / 3600 % 24")), two(second + QStringLiteral(" / 60 % 60")),
                     two(second + QStringLiteral(" % 60"))),
            log_rows);
    });
    bench::fill_generated(conn, QStringLiteral("file_person"),
                          QStringLiteral("serial, date, name, family, laghab, active, no_person, company, char_name"),
                          QStringLiteral("CAST(100000 + i AS TEXT), '1403/01/01', 'نام ' || (i % 700), "
                                         "'خانواده ' || i, '', 1, 1 + i % 2, 1, 'ا'"),
                          parties);
    bench::fill_generated(conn, QStringLiteral("kavon_person"), QStringLiteral("person, company, no_person, person_name"),
                          QStringLiteral("CAST(100000 + i * 37 AS TEXT), 1, 1, ''"), business_rows);
    bench::fill_generated(conn, QStringLiteral("kavon_person"), QStringLiteral("person, company, no_person, person_name"),
                          QStringLiteral("'', 1, 2, 'كارمند ' || i"), internal_rows);
    bench::fill_generated(conn, QStringLiteral("kavon_file"), QStringLiteral("serial, date, zonkan, name, mozoh, company"),
                          QStringLiteral("i, '1403/01/01', 'ز' || i, 'پرونده ' || i, 'موضوع ' || (i % 50), 1"),
                          dossiers);
    bench::fill_generated(conn, QStringLiteral("Kavon_setup"), QStringLiteral("company, check_no_daftar"),
                          QStringLiteral("i, 5"), 2);
}

// The year as an older version (or an import, or rows written elsewhere)
// leaves it: the next tenth of each kind's letters made final and final for
// good by plain statements, and nothing marked of what is final.
void finalise_by_plain_statements(connection& conn, const bench::letter_shape& shape)
{
    transaction tx(conn);
    conn.exec(QStringLiteral("UPDATE kavon_sanad SET final = 1, person_ok = 'دبير' WHERE company = 1 AND daftar_num > ? "
                             "AND daftar_num <= ?"),
              {shape.letters * 6 / 10, shape.letters * 7 / 10});
    conn.exec(QStringLiteral("UPDATE kavon_sanad SET final_final = 1 WHERE company = 1 AND daftar_num > ? AND daftar_num <= ?"),
              {shape.letters * 3 / 10, shape.letters * 4 / 10});
    conn.exec(QStringLiteral("DELETE FROM period_run_spans"));
    tx.commit();
    conn.sql().refresh_statistics(conn);
}

// How a screen is opened: its form name and what its opener passes.
struct screen {
    const char* name;
    const char* form;
    form_args args;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::letter_shape shape;
    shape.letters = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    shape.quotes = 0;
    const int log_rows = shape.letters * 10;
    return bench::run_benchmark([&] {
        QStringList tables;
        for (const table_def& t : schema::year().tables())
            tables << t.name;
        std::shared_ptr<connection> conn = bench::filled_database(
            tables, [&](connection& c) { fill(c, shape, log_rows); }, "kavon_sanad", 3 * shape.letters, "letters");

        QMainWindow main;
        QMdiArea* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1400, 900);
        main.show();
        set_form_host(area);
        login_state state = test::admin_session(conn, 1, 1);
        state.today_persian = QStringLiteral("1404/01/10");
        current_login() = state;
        rights_result rights;
        rights.flags.right_kavon_updateable = true;
        for (const char* key : {"right_kavon_updateable", "menu_kavon_unfinal", "menu_kavon_setup", "MENU_KAVON_MOVE_SANAD",
                                "MENU_KAVON_UPDATEABLE", "menu_kavon_carbar_control", "menu_kavon_file",
                                "menu_kavon_file_person", "menu_kavon_person_internal"})
            rights.held.insert(QString::fromLatin1(key).toUpper());
        current_rights().set(rights);
        // A screen that speaks up while opening is a failure.
        QStringList told;
        set_dialogue_hook([&](message_kind, const QString& text) -> short {
            told << text;
            return 1;
        });
        masterdata::register_list_forms();
        register_secretariat_forms();

        const form_args from_settings{{kit::opener_right_arg, QStringLiteral("menu_kavon_setup")}};
        const screen screens[] = {
            {"finalise incoming letters", "kavon_nameh_in_final", {}},
            {"finalise outgoing letters", "kavon_nameh_out_final", {}},
            {"finalise internal letters", "kavon_nameh_int_final", {}},
            {"un-finalise", "kavon_unfinal", {}},
            {"final-finalise", "kavon_final_final", from_settings},
            {"letter move", "kavon_sanad_move", {}},
            {"letter export", "kavon_sanad_export", from_settings},
            {"letter import", "kavon_sanad_import", from_settings},
            {"work dossiers", "kavon_file", {}},
            {"business correspondents", "kavon_file_person", {}},
            {"internal correspondents", "kavon_person_internal", {}},
            {"activity log", "kavon_carbar_control", {}},
        };

        // Opens the screen through the opener and times it until it is shown
        // and laid out: a modal screen is timed and closed from inside its
        // own event loop, a child screen once the opener has returned.
        // `found` is cleared when the screen of that name did not come up.
        const auto open_once = [&](const screen& s, bool& found) {
            const auto is_it = [&](const QWidget* w) {
                return w && w->objectName().compare(QLatin1String(s.form), Qt::CaseInsensitive) == 0;
            };
            QElapsedTimer t;
            double ms = -1;
            bool seen = false;
            bool returned = false;
            // A long work's progress window (a first opening marking a
            // kind's spans) is waited out.
            std::function<void()> look = [&] {
                if (returned)
                    return;
                QWidget* form = QApplication::activeModalWidget();
                if (!form || form == kit::shown_long_task_window()) {
                    QTimer::singleShot(1, look);
                    return;
                }
                QCoreApplication::processEvents();
                ms = double(t.nsecsElapsed()) / 1e6;
                seen = is_it(form);
                close_form(form);
            };
            QTimer::singleShot(0, look);
            t.start();
            const bool opened = open_form(QString::fromLatin1(s.form), s.args);
            returned = true;
            if (ms < 0) {
                QCoreApplication::processEvents();
                ms = double(t.nsecsElapsed()) / 1e6;
                for (QMdiSubWindow* sub : area->subWindowList())
                    seen = seen || is_it(sub->widget());
                area->closeAllSubWindows();
            }
            QCoreApplication::processEvents();
            found = found && opened && seen;
            return ms;
        };
        std::printf("engine %s: %d letters a kind, %d log rows\n", qPrintable(test::engine_label()), shape.letters,
                    log_rows);
        bool all_found = true;
        // The figure of a screen opened nine times after its first opening
        // (which `first` tells of).
        const auto time_openings = [&](const screen& s, const char* figure,
                                       const std::function<void(double)>& first) {
            bool found = true;
            first(open_once(s, found));
            std::vector<double> times;
            for (int i = 0; i < rounds; ++i)
                times.push_back(open_once(s, found));
            std::sort(times.begin(), times.end());
            const double ms = times[times.size() / 2];
            if (!found)
                std::printf("unexpected: %s did not open\n", s.form);
            all_found = all_found && found;
            const QByteArray name = QByteArray(s.name) + figure;
            engine_figure(name.constData(), ms, "ms", "<", 50, found && ms < 50);
        };
        // The first opening pays for fonts and styles.
        for (const screen& s : screens)
            time_openings(s, " screen opens", [](double) {});

        // The same year made final by plain statements, no span kept: each
        // period window's first opening marks its kind's spans.
        finalise_by_plain_statements(*conn, shape);
        for (const screen& s : std::vector<screen>(std::begin(screens), std::begin(screens) + 5)) {
            conn->exec(QStringLiteral("DELETE FROM period_run_spans"));
            time_openings(s, " screen opens, made final by plain statements", [&](double first) {
                std::printf("engine %s: %s first opened over letters made final by plain statements in %.0f ms "
                            "(its kind's spans marked)\n",
                            qPrintable(test::engine_label()), s.name, first);
            });
        }
        if (!told.isEmpty())
            std::printf("unexpected messages: %s\n", qPrintable(told.join(QStringLiteral(" | "))));
        if (!all_found)
            throw std::runtime_error("a screen did not open");
    });
}
