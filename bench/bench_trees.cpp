// The automation's two launcher trees opened from their menu's form name
// and shown: the base-data tree, and the report tree with the user's chosen
// reports read from a table of 1,000 users' chosen reports and report
// rights in two companies. Run by hand, on each engine:
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=sqlite build/bench/bench_trees [users=1000]
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg     build/bench/bench_trees
// Each figure ends its line with its goal: each tree open under 50 ms.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

#include "bench/bench_figures.h"
#include "kit/opener.h"
#include "masterdata/lists/report_launcher_form.h"
#include "masterdata/masterdata_forms.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "tests/support/admin_session.h"

using namespace kavon;

namespace {

// Opens the screen through the opener, lets it lay itself out and paint,
// and closes it again; true when it was shown.
bool open_and_close(QMdiArea& area, const QString& form)
{
    if (!open_form(form))
        return false;
    QCoreApplication::processEvents();
    const bool shown = !area.subWindowList().isEmpty();
    area.closeAllSubWindows();
    QCoreApplication::processEvents();
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int users = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    std::shared_ptr<connection> conn = test::fresh_database();
    test::create_tables(*conn, {"carbar_report", "carbar_report_select", "tables_status"});

    // Every user has twelve chosen reports and twenty-four report rights,
    // in each of two companies and under two software codes.
    {
        transaction tx(*conn);
        statement chosen = conn->prepare(QStringLiteral(
            "INSERT INTO carbar_report_select (serial, company, name_report, radif, software) VALUES (?, ?, ?, ?, ?)"));
        statement rights = conn->prepare(QStringLiteral(
            "INSERT INTO carbar_report (serial, company, name_report, pass_word, name_latin, radif) VALUES (?, ?, ?, '', ?, ?)"));
        for (int user = 1; user <= users; ++user)
            for (short company = 1; company <= 2; ++company) {
                for (int radif = 1; radif <= 12; ++radif) {
                    chosen.exec({user, company, QStringLiteral("گزارش %1").arg(radif), radif, QStringLiteral("AUTO")});
                    chosen.exec({user, company, QStringLiteral("گزارش %1").arg(radif), radif, QStringLiteral("KAVON")});
                }
                for (int r = 1; r <= 24; ++r)
                    rights.exec({user, company, QStringLiteral("گزارش %1").arg(r), QStringLiteral("auto"), r});
            }
        tx.commit();
    }

    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1200, 800);
    main.show();
    set_form_host(area);
    masterdata::register_list_forms();
    register_secretariat_forms();
    current_login() = test::admin_session(conn, users / 2, 1);

    bool shown = true;
    const double base_ms = bench::median_ms(21, [&](int) {
        shown = open_and_close(*area, QStringLiteral("kavon_auto_base")) && shown;
    });
    const double report_ms = bench::median_ms(21, [&](int) {
        shown = open_and_close(*area, QStringLiteral("kavon_auto_report")) && shown;
    });
    if (!shown) {
        std::printf("a tree did not open\n");
        return 1;
    }
    std::printf("engine: %s, users: %d\n", qPrintable(test::engine_label()), users);
    bench::figure("base-data tree opened", base_ms, "ms", "<", 50, base_ms < 50);
    bench::figure("report tree opened with the chosen reports", report_ms, "ms", "<", 50, report_ms < 50);
    return 0;
}
