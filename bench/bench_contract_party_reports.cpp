// The contracts per party and the contract money reports over two fiscal
// years: N final sale contracts (default 100,000; the full size is
// 1,000,000) of N/5 parties, and in each year 3N treasury rows and 3N
// invoice lines quoting them. The party screen opened (its first page of
// parties with their sums, the first party's contracts and the first
// contract's documents), a letter chosen, a change of party, the money
// screen's run with its three totals, and the memory held.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_contract_party_reports [contracts]                  (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='...' build/bench/bench_contract_party_reports [contracts]
#include <QApplication>
#include <QRegularExpression>
#include <cstdio>

#include "bench/bench_figures.h"
#include "contracts/reports/contract_money_reports.h"
#include "contracts/reports/contract_party_reports.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_screen.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

const QStringList tables = {QStringLiteral("gharar_sanad"),    QStringLiteral("gharar_sanad_part"),
                            QStringLiteral("gharar_setup"),    QStringLiteral("stock_setup"),
                            QStringLiteral("file_person"),     QStringLiteral("nagad_sanad"),
                            QStringLiteral("nagad_bank"),      QStringLiteral("sale_book"),
                            QStringLiteral("sale_book_radif"), QStringLiteral("stock_part"),
                            QStringLiteral("stock_stock")};

// One year's treasury rows, invoices and their lines: three of each kind
// of row per contract.
void fill_year(connection& c, int n, int parties)
{
    const QString contract = QStringLiteral("((i - 1) / 3 + 1)");
    const QString party = QStringLiteral("(((i - 1) / 3 + 1) % %1 + 1)").arg(parties);
    bench::fill_generated(c, QStringLiteral("nagad_bank"), QStringLiteral("serial, bank, shoab, num_hasab, company"),
                          QStringLiteral("i, 'ملت', 'مرکزي', '' || i, 1"), 1);
    bench::fill_generated(c, QStringLiteral("nagad_sanad"),
                          QStringLiteral("serial, radif, no_sanad, gharar, person, money_res, money_pay, vosol, final, batel, "
                                         "bank, situation, date, resead_date, no, babat, company"),
                          QStringLiteral("i, 1, 1 + 2 * (i % 2), 'G' || %1, '' || %2, 1000, 0, 1, '1', 0, 1, 0, "
                                         "'1403/01/01', '1403/02/01', 'نقد', 'بابت', 1")
                              .arg(contract, party),
                          3 * n);
    bench::fill_generated(c, QStringLiteral("sale_book"),
                          QStringLiteral("serial, factor, date, no_sanad, person, final, batel, by_pass, stock, sum_amount, "
                                         "sum_amount_f, company"),
                          QStringLiteral("i, 'F' || i, '1403/01/01', 1, '' || (i % %1 + 1), 1, 0, 0, '1', 300, 0, 1").arg(parties), n);
    bench::fill_generated(c, QStringLiteral("sale_book_radif"),
                          QStringLiteral("serial, radif, no_sanad, gharar, part, quantity, fee, amount, company"),
                          QStringLiteral("%1, i, 1, 'G' || %1, 'P1', 1, 100, 100, 1").arg(contract), 3 * n);
    bench::fill_generated(c, QStringLiteral("stock_part"), QStringLiteral("number, name, company"),
                          QStringLiteral("'P' || i, 'کالا', 1"), 1);
    bench::fill_generated(c, QStringLiteral("stock_stock"), QStringLiteral("serial, name, company"),
                          QStringLiteral("'' || i, 'انبار', 1"), 1);
    c.sql().refresh_statistics(c);
}

QString text_at(kit::data_grid* grid, int row, const QString& field)
{
    return grid->model()->index(row, grid->column_of_field(field)).data().toString();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int parties = std::max(n / 5, 1);
    return bench::run_benchmark([&] {
        const server_entry server = server_entry::parse(test::test_server_text());
        const QString y1 = test::private_year(server, true);
        const QString y2 = test::private_year(server, true);
        std::shared_ptr<connection> older = year_store::open(server, y1);
        std::shared_ptr<connection> current = year_store::open(server, y2);
        bench::made_databases().push_back(older->params());
        bench::made_databases().push_back(current->params());
        test::create_tables(*older, tables);
        test::create_tables(*current, tables);
        bench::fill_generated(*current, QStringLiteral("file_person"),
                              QStringLiteral("serial, family, name, laghab, no_person, char_name, company"),
                              QStringLiteral("'' || i, 'خانواده ' || i, 'نام', '', 1, "
                                             "CASE i % 3 WHEN 0 THEN 'ب' WHEN 1 THEN 'ا' ELSE 'م' END, 1"),
                              parties);
        bench::fill_generated(*current, QStringLiteral("gharar_sanad"),
                              QStringLiteral("serial, number, no, person, money, date, final, situation, mozoh, company"),
                              QStringLiteral("i, 'G' || i, 'فروش', '' || (i % %1 + 1), 1000000, '1403/01/01', '1', "
                                             "'در حال اجرا', 'موضوع', 1")
                                  .arg(parties),
                              n);
        bench::fill_generated(*current, QStringLiteral("gharar_sanad_part"), QStringLiteral("serial, part, quantity, company"),
                              QStringLiteral("i, 'P1', 3, 1"), n);
        fill_year(*older, n, parties);
        fill_year(*current, n, parties);
        current_login() = test::admin_session(current, 1, 1);
        const QStringList years{y1, y2};

        // Each contract: 1,000,000, collected 6 x 1,000 and performed 6 x
        // 100 over the two years; a party holds n / parties of them.
        const int per_party = n / parties;
        const QString party_money = QString::number(qint64(per_party) * 1000000).replace(
            QRegularExpression(QStringLiteral("(\\d)(?=(\\d{3})+$)")), QStringLiteral("\\1,"));
        const QString party_collected = QString::number(per_party * 6000).replace(
            QRegularExpression(QStringLiteral("(\\d)(?=(\\d{3})+$)")), QStringLiteral("\\1,"));
        bool sound = true;

        kit::report_decl party = contracts::sale_party_report();
        party.year_list = [years](login_state&) { return years; };
        const double first_page = bench::screen_open_ms(5, sound, [&] {
            return std::make_unique<kit::report_screen>(party, current_login());
        }, [&](QWidget& w) {
            auto& screen = static_cast<kit::report_screen&>(w);
            kit::data_grid* grid = screen.grid();
            kit::data_grid* contracts = screen.detail_grid(QStringLiteral("SSDBGrid2"));
            kit::data_grid* docs = screen.detail_grid(QStringLiteral("SSDBGrid5"));
            return grid->row_count() > 0 && text_at(grid, 0, QStringLiteral("money")) == party_money
                   && text_at(grid, 0, QStringLiteral("money_res")) == party_collected
                   && contracts->row_count() == per_party && docs->row_count() == 6;
        });

        kit::report_screen screen(party, current_login());
        screen.resize(1400, 900);
        screen.show();
        QCoreApplication::processEvents();
        const double letter = median_ms(5, [&](int round) {
            screen.choose_letter(round % 2 == 0 ? QStringLiteral("ب") : QStringLiteral("م"));
            QCoreApplication::processEvents();
            sound = sound && screen.grid()->row_count() > 0
                    && text_at(screen.grid(), 0, QStringLiteral("money")) == party_money;
        });
        screen.choose_letter(QStringLiteral("همه"));
        const double change = median_ms(9, [&](int round) {
            screen.grid()->setCurrentIndex(screen.grid()->model()->index(20 + round * 7, 0));
            QCoreApplication::processEvents();
            kit::data_grid* contracts = screen.detail_grid(QStringLiteral("SSDBGrid2"));
            sound = sound && contracts->row_count() == per_party
                    && text_at(contracts, 0, QStringLiteral("money_res")) == QStringLiteral("6,000")
                    && screen.detail_grid(QStringLiteral("SSDBGrid7"))->row_count() == 6;
        });

        kit::report_decl money = contracts::sale_money_report();
        money.year_list = [years](login_state&) { return years; };
        kit::report_screen money_screen(money, current_login());
        money_screen.resize(1400, 900);
        money_screen.show();
        const double totals = median_ms(3, [&](int) {
            sound = money_screen.calculate() && sound;
            QCoreApplication::processEvents();
            sound = sound && money_screen.total_values().value(QStringLiteral("sum_money")).toLongLong() == qint64(n) * 1000000
                    && money_screen.total_values().value(QStringLiteral("sum_money_res")).toLongLong() == qint64(n) * 6000
                    && money_screen.grid()->row_count() > 0;
        });
        const double peak = bench::peak_mb();

        std::printf("engine %s: %d final contracts of %d parties, %d treasury rows and %d invoice lines a year, two years\n",
                    qPrintable(test::engine_label()), n, parties, 3 * n, 3 * n);
        if (!sound)
            std::printf("the screens gave a wrong answer\n");
        // A wrong answer misses every figure; the figure lines come last.
        engine_figure("party screen first page", first_page, "ms", "<", 300, sound && first_page < 300);
        engine_figure("party letter chosen", letter, "ms", "<", 300, sound && letter < 300);
        engine_figure("party change", change, "ms", "<", 100, sound && change < 100);
        engine_figure("money run with totals", totals, "ms", "<", 2000, sound && totals < 2000);
        engine_figure("memory peak", peak, "MB", "<", 200, sound && peak < 200);
        if (!sound)
            throw std::runtime_error("wrong answer");
    });
}
