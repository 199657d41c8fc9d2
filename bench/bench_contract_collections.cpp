// The contract collection screen over N final contracts (default 100,000;
// the full size is 1,000,000) of 20,000 registered parties: the screen
// opened at its last collection, and the drop-down's page read for what is
// typed (nothing, a number's start, a number in the middle of the order,
// a text no number holds).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_contract_collections [contracts]                  (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='...' build/bench/bench_contract_collections [contracts]
#include <QApplication>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "contracts/contract_collections.h"
#include "contracts/contract_register.h"
#include "contracts/contracts_forms.h"
#include "kit/opener.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_under_goal;
using kavon::bench::median_ms;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    std::shared_ptr<connection> conn(test::fresh_database().release());
    test::create_tables(*conn, {QStringLiteral("gharar_sanad"), QStringLiteral("gharar_collection"),
                                QStringLiteral("hasab_hasab"), QStringLiteral("file_person"),
                                QStringLiteral("gharar_carbar_control"), QStringLiteral("tables_status")});
    bench::fill_generated(*conn, QStringLiteral("file_person"), QStringLiteral("serial, date, name, family, laghab, company"),
                          QStringLiteral("'' || i, '1403/01/01', 'نام', 'خانواده ' || i, '', 1"), 20000);
    bench::fill_generated(*conn, QStringLiteral("gharar_sanad"), QStringLiteral("serial, number, date, person, mozoh, final, company"),
                          QStringLiteral("i, 'G' || i, '1403/01/01', '' || (i % 20000 + 1), 'موضوع', '1', 1"), n);
    // Twenty collections of three members each, every member one of the
    // contracts made above whatever their count (the screen names a member
    // from its contract: one past the last would show no party).
    const int spacing = std::max(1, (n - 3) / 20);
    for (int c = 1; c <= 20; ++c)
        for (int k = 0; k < 3; ++k)
            conn->exec(QStringLiteral("INSERT INTO gharar_collection (serial, name, gharar, radif, attach, company) "
                                      "VALUES (?, 'مجموعه', ?, ?, '', 1)"),
                       {c, QStringLiteral("G%1").arg((c - 1) * spacing + k + 1), k});
    conn->sql().refresh_statistics(*conn);
    login_state state = test::admin_session(conn, 7, 1);
    rights_result r;
    r.held.insert(contracts::contract_rights::update.toUpper());
    current_rights().set(r);
    current_login() = state;
    contracts::register_contract_forms();
    bool sound = true;
    const double open = bench::screen_open_ms(5, sound, [] {
        return std::unique_ptr<QWidget>(form_registry::instance().create(contracts::contract_collection_texts::form));
    }, [](QWidget& w) {
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("SSDBGrid1"));
        return grid && grid->rowCount() == 4 && grid->item(0, 1)->text().startsWith(QStringLiteral("خانواده"));
    });
    const QString middle = QStringLiteral("G%1").arg(n / 2);
    std::vector<std::pair<const char*, double>> pages;
    for (const auto& [label, typed] : {std::pair{"drop-down page, nothing typed", QString()},
                                       std::pair{"drop-down page, a number's start", QStringLiteral("G1")},
                                       std::pair{"drop-down page, a number in the middle", middle},
                                       std::pair{"drop-down page, no number holds it", QStringLiteral("X")}}) {
        std::vector<store::collection_member> page;
        const double ms = median_ms(5, [&](int) { page = contracts::listed_contracts_near(*conn, 1, typed); });
        sound = sound && page.size() == 50 && (typed != middle || page.front().code == middle);
        pages.push_back({label, ms});
    }
    std::printf("engine %s: %d final contracts, 20,000 parties\n", qPrintable(test::engine_label()), n);
    if (!sound)
        std::printf("the screen gave a wrong answer\n");
    // A wrong answer misses every figure; the figure lines come last.
    engine_under_goal("collection screen open", open, "ms", 300, sound);
    for (const auto& [label, ms] : pages)
        engine_under_goal(label, ms, "ms", 300, sound);
    return sound ? 0 : 1;
}
