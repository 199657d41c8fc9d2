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
#include <memory>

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
        // Each figure's own count: the opening's shown rows, the read's
        // contracts and each keystroke's rows, checked against the fill.
        bool opened_whole = true;
        std::unique_ptr<contract_picker> opened;
        const double open = median_ms(
            rounds,
            [&](int) {
                opened.reset();
                opened = std::make_unique<contract_picker>(*conn, 1);
                opened->show();
                app.processEvents();
            },
            [&](int) { opened_whole = opened_whole && opened->shown_numbers().size() == contracts; });
        opened.reset();
        bool read_whole = true;
        const double read = median_ms(rounds, [&](int) { read_whole = read_whole && qsizetype(final_contracts(*conn, 1).size()) == contracts; });
        std::printf("engine %s: the contracts read in %.1f ms%s\n", qPrintable(test::engine_label()), read,
                    read_whole ? "" : " (not every contract)");
        contract_picker picker(*conn, 1);
        picker.show();
        app.processEvents();
        const QStringList typed = {QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("142"), QStringLiteral("1420"),
                                   QStringLiteral("142"), QStringLiteral("14"), QStringLiteral("1")};
        // The numbers of the fill (1 .. contracts) holding each typed text.
        const auto holding = [](const QString& piece) {
            qsizetype n = 0;
            for (int i = 1; i <= contracts; ++i)
                n += QString::number(i).contains(piece) ? 1 : 0;
            return n;
        };
        bool filtered = true;
        const double key = median_ms(
            rounds,
            [&](int round) {
                picker.filter(pick_number)->setText(typed[round]);
                app.processEvents();
            },
            [&](int round) { filtered = filtered && picker.shown_numbers().size() == holding(typed[round]); });
        std::printf("engine %s: %s contracts listed on opening, every keystroke's rows %s\n",
                    qPrintable(test::engine_label()), opened_whole ? "all" : "not all", filtered ? "as filled" : "wrong");
        engine_figure("open the contract picker over 100,000 contracts", open, "ms", "<", 500, open < 500 && opened_whole);
        engine_figure("a keystroke in a filter box of the picker", key, "ms", "<", 50, key < 50 && filtered);
    });
}
