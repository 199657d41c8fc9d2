// The two settings screens over the company's settings row, with the
// settings rows of 200 companies and 10,000,000 activity-log rows (the
// argument lowers the count):
//   open the secretariat's settings screen (read the row, fill the boxes),
//   goal < 50 ms;
//   open the automation's settings screen, goal < 50 ms;
//   save the secretariat's screen (the row and its log row), goal < 50 ms.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "secretariat/settings/automation_setup_form.h"
#include "services/ui/messages.h"
#include "tests/support/admin_session.h"

using namespace kavon;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {
constexpr int rounds = 15;
constexpr int company_rows = 200;
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000000;
    return bench::run_benchmark([&] {
        std::shared_ptr<connection> conn = bench::filled_database(
            {QStringLiteral("Kavon_setup"), QStringLiteral("kavon_carbar_control")},
            [rows](connection& c) {
                bench::fill_generated(c, QStringLiteral("Kavon_setup"), QStringLiteral("company, check_no_daftar, first_in"),
                                      QStringLiteral("i, i % 6, i * 10"), company_rows);
                bench::fill_generated(c, QStringLiteral("kavon_carbar_control"),
                                      QStringLiteral("datetime, serial, name, amal, attach, company"),
                                      QStringLiteral("'1403/01/01  10:00:00 ', i % 20 + 1, 'كاربر', 'بروزآوري', "
                                                     "' تنظيمات سيستم کاونخانه ', i % %1 + 1")
                                          .arg(company_rows),
                                      rows);
            },
            "kavon_carbar_control", rows, "activity-log rows");
        login_state state = test::admin_session(conn, 5, 1);
        rights_result r;
        r.held.insert(QStringLiteral("MENU_KAVON_SETUP"));
        r.held.insert(QStringLiteral("MENU_KAVON_AUTO_SETUP"));
        current_rights().set(r);
        // The notice after a save is answered without a form.
        set_dialogue_hook([](message_kind, const QString&) -> short { return 1; });
        // Each opening shows its company's own row (its first number is ten
        // times the company), checked outside the time.
        bool shown = true;
        const auto open = [&](secretariat::settings_edition edition) {
            std::unique_ptr<secretariat::setup_form> form;
            return median_ms(
                rounds,
                [&](int round) {
                    state.current_company = short(round % company_rows + 1);
                    form = std::make_unique<secretariat::setup_form>(state, edition);
                },
                [&](int round) {
                    shown = form->box(QStringLiteral("first_in"))->text().trimmed()
                                == QString::number((round % company_rows + 1) * 10)
                            && shown;
                    form.reset();
                });
        };
        const double secretariat_open = open(secretariat::settings_edition::secretariat);
        const double automation_open = open(secretariat::settings_edition::automation);
        state.current_company = 1;
        secretariat::setup_form form(state, secretariat::settings_edition::secretariat);
        bool sound = true;
        const double save = median_ms(rounds, [&](int round) {
            form.box(QStringLiteral("first_in"))->setText(QString::number(round + 1));
            sound = form.save() && sound;
        });
        sound = sound && conn->scalar(QStringLiteral("SELECT first_in FROM Kavon_setup WHERE company = 1")).toInt() == rounds;
        if (!sound)
            std::puts("unexpected: a save did not store its first number");
        if (!shown)
            std::puts("unexpected: a settings screen did not show its company's row");
        engine_figure("secretariat settings screen opens", secretariat_open, "ms", "<", 50, shown && secretariat_open < 50);
        engine_figure("automation settings screen opens", automation_open, "ms", "<", 50, shown && automation_open < 50);
        engine_figure("secretariat settings saved", save, "ms", "<", 50, sound && save < 50);
    });
}
