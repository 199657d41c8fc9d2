// The contract picker over 100,000 final contracts of 20,000 parties.
// The goals of its figures: the picker opens (contracts read with their
// party, grid filled) in < 500 ms; a keystroke in a filter box filters
// the list in < 50 ms.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_contract_picker                      (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_contract_picker
#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "bench/bench_figures.h"
#include "viewers/ledger/contract_picker.h"

using namespace kavon;
using namespace kavon::viewers::ledger;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

constexpr int contracts = 100000;
constexpr int parties = 20000;
constexpr int rounds = 7;

void fill(connection& conn)
{
    bench::fill_generated(conn, QStringLiteral("file_person"),
                          QStringLiteral("serial, name, family, laghab, company, char_name"),
                          QStringLiteral("'p' || i, 'نام', 'خانواده ' || i, '', 1, 'ا'"), parties);
    bench::fill_generated(conn, QStringLiteral("gharar_sanad"),
                          QStringLiteral("serial, number, date, person, mozoh, final, company"),
                          QStringLiteral("i, '' || i, '1403/01/01', 'p' || (i % 20000 + 1), 'موضوع قرارداد ' || (i % 97), "
                                         "'1', 1"),
                          contracts);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([&] {
        auto conn = bench::filled_database({QStringLiteral("gharar_sanad"), QStringLiteral("file_person")}, fill,
                                           "gharar_sanad", contracts, "contracts");
        int rows = 0;
        const double open = median_ms(rounds, [&](int) {
            contract_picker picker(*conn, 1);
            picker.show();
            app.processEvents();
            rows = int(picker.shown_numbers().size());
        });
        const double read = median_ms(rounds, [&](int) { rows = int(final_contracts(*conn, 1).size()); });
        std::printf("engine %s: the contracts read in %.1f ms\n", qPrintable(test::engine_label()), read);
        contract_picker picker(*conn, 1);
        picker.show();
        app.processEvents();
        const QStringList typed = {QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("142"), QStringLiteral("1420"),
                                   QStringLiteral("142"), QStringLiteral("14"), QStringLiteral("1")};
        const double key = median_ms(rounds, [&](int round) {
            picker.filter(pick_number)->setText(typed[round]);
            app.processEvents();
        });
        std::printf("engine %s: %d contracts listed\n", qPrintable(test::engine_label()), rows);
        engine_figure("open the contract picker over 100,000 contracts", open, "ms", "<", 500, open < 500 && rows == contracts);
        engine_figure("a keystroke in a filter box of the picker", key, "ms", "<", 50, key < 50);
    });
}
