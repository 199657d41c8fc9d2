// The contracts per party and the contract money reports over the contract
// reports' fill (bench/contract_report_fill.h): N final sale contracts
// (default 100,000; the full size is 1,000,000) of N/50 parties, and in
// each of two fiscal years 3N treasury rows and 3N invoice lines quoting
// them. The party screen opened (its first page of parties with their
// sums, the first party's contracts and the first contract's documents),
// a letter chosen, a change of party, the party grid scrolled page by page
// to its last party, the money screen's run with its three totals, and the
// memory each screen held at its most.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_contract_party_reports [contracts]                  (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='...' build/bench/bench_contract_party_reports [contracts]
//
// Goals: first page and a letter < 300 ms; a party change < 100 ms; the
// money run with its totals < 2 s; each screen's memory < 200 MB.
#include <QApplication>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/contract_report_fill.h"
#include "contracts/reports/contract_money_reports.h"
#include "contracts/reports/contract_party_reports.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_screen.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::engine_under_goal;
using kavon::bench::median_ms;

namespace {

qint64 shown_number(kit::data_grid* grid, int row, const QString& field)
{
    return grid->model()->index(row, grid->column_of_field(field)).data(Qt::EditRole).toLongLong();
}

QString shown_text(kit::data_grid* grid, int row, const QString& field)
{
    return grid->model()->index(row, grid->column_of_field(field)).data(Qt::EditRole).toString().trimmed();
}

// A party's sums as the fill makes them: its contracts' money, what was
// received and performed on them over two years, and the remainder. Worked
// out once for every party, so that checking a shown row costs nothing of
// the time measured.
struct party_sums {
    qint64 money = 0, received = 0, performed = 0;
};
class expected_parties {
public:
    explicit expected_parties(const bench::contract_report_sizes& s) : sums_(size_t(s.parties) + 1)
    {
        for (int c = 1; c <= s.contracts; ++c) {
            party_sums& p = sums_[size_t(c % s.parties + 1)];
            p.money += bench::contract_money(c);
            p.received += bench::expected_received(s, c, 2);
            p.performed += bench::expected_performed(c, 2);
        }
    }
    // The sums of party "p<n>".
    party_sums of(const QString& party) const
    {
        const size_t n = size_t(party.mid(1).toInt());
        return n < sums_.size() ? sums_[n] : party_sums{};
    }

private:
    std::vector<party_sums> sums_;
};

bool party_row_sound(kit::data_grid* grid, int row, const expected_parties& expected)
{
    if (grid->row_count() <= row)
        return false;
    const party_sums e = expected.of(shown_text(grid, row, QStringLiteral("person")));
    return shown_number(grid, row, QStringLiteral("money")) == e.money
           && shown_number(grid, row, QStringLiteral("money_res")) == e.received
           && shown_number(grid, row, QStringLiteral("money_tahod")) == e.performed
           && shown_number(grid, row, QStringLiteral("mandeh")) == e.money - e.performed;
}

// The current party's contracts and its first contract's received sum.
bool contracts_sound(kit::report_screen& screen, const bench::contract_report_sizes& s)
{
    kit::data_grid* contracts = screen.detail_grid(QStringLiteral("SSDBGrid2"));
    if (contracts->row_count() != s.contracts / s.parties)
        return false;
    const int c = int(shown_number(contracts, 0, QStringLiteral("serial")));
    return shown_number(contracts, 0, QStringLiteral("money_res")) == bench::expected_received(s, c, 2)
           && screen.detail_grid(QStringLiteral("SSDBGrid7"))->row_count() == (bench::expected_performed(c, 2) ? 6 : 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(20000, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const bench::contract_report_sizes s(n);
    return bench::run_benchmark([&] {
        test::contract_report_years fiscal;
        const double filled = bench::fill_two_years(fiscal, test::contract_report_tables(), s);
        const QString older_year = fiscal.older_year, current_year = fiscal.current_year;
        std::shared_ptr<connection> current = fiscal.current;
        std::printf("engine %s: %d contracts of %d parties, %d treasury rows and %d invoice lines in each of two years "
                    "filled in %.1f s\n",
                    qPrintable(test::engine_label()), s.contracts, s.parties, s.treasury(), s.lines(), filled);
        current_login() = test::admin_session(current, 1, 1);
        const QStringList years = fiscal.years();
        bool sound = true;
        const expected_parties expected(s);
        // The memory figure is the screens' own: the fill's high-water mark
        // forgotten.
        bench::reset_peak();

        kit::report_decl party = contracts::sale_party_report();
        party.year_list = [years](login_state&) { return years; };
        const double first_page = bench::screen_open_ms(5, sound, [&] {
            return std::make_unique<kit::report_screen>(party, current_login());
        }, [&](QWidget& w) {
            auto& screen = static_cast<kit::report_screen&>(w);
            return !screen.partial() && party_row_sound(screen.grid(), 0, expected) && contracts_sound(screen, s);
        });

        kit::report_screen screen(party, current_login());
        screen.resize(1366, 768);
        screen.show();
        QCoreApplication::processEvents();
        // Every party of the fill holds the letter "خ"; "ب" none.
        const double letter = median_ms(5, [&](int round) {
            const bool all = round % 2 == 0;
            screen.choose_letter(all ? QStringLiteral("خ") : QStringLiteral("ب"));
            QCoreApplication::processEvents();
            sound = sound && (all ? party_row_sound(screen.grid(), 0, expected) : screen.grid()->row_count() == 0);
        });
        screen.choose_letter(QStringLiteral("همه"));
        const double change = median_ms(9, [&](int round) {
            const int row = 3 + round * 2;   // within the first page
            screen.grid()->setCurrentIndex(screen.grid()->model()->index(row, 0));
            QCoreApplication::processEvents();
            sound = sound && party_row_sound(screen.grid(), row, expected) && contracts_sound(screen, s);
        });

        // The party grid scrolled down to its last party, 40 pages on the
        // way shown in turn: their figures are kept for the screen's life,
        // the pages read are not.
        QElapsedTimer scrolling;
        scrolling.start();
        kit::data_grid* parties = screen.grid();
        const int stride = std::max(party.page_size, s.parties / 40 / party.page_size * party.page_size);
        int pages = 0;
        for (int row = 0;; row = std::min(row + stride, s.parties - 1), ++pages) {
            // More parties listed as the grid nears the end of those read.
            while (row >= parties->row_count() && parties->model()->canFetchMore({}))
                parties->model()->fetchMore({});
            if (row >= parties->row_count())
                break;
            parties->scrollTo(parties->model()->index(row, 0), QAbstractItemView::PositionAtTop);
            QCoreApplication::processEvents();
            sound = sound && party_row_sound(parties, row, expected);
            if (row == s.parties - 1)
                break;
        }
        sound = sound && parties->row_count() == s.parties;
        std::printf("%d pages of parties shown scrolling to the last in %lld ms\n", pages + 1, scrolling.elapsed());
        const double party_peak = bench::peak_mb();

        bench::reset_peak();
        qint64 money = 0, received = 0;
        for (int c = 1; c <= s.contracts; ++c) {
            money += bench::contract_money(c);
            received += bench::expected_received(s, c, 2);
        }
        kit::report_decl money_decl = contracts::sale_money_report();
        money_decl.year_list = [years](login_state&) { return years; };
        kit::report_screen money_screen(money_decl, current_login());
        money_screen.resize(1366, 768);
        money_screen.show();
        const double totals = median_ms(3, [&](int) {
            sound = money_screen.calculate() && sound;
            QCoreApplication::processEvents();
            const QVariantMap& t = money_screen.total_values();
            sound = sound && t.value(QStringLiteral("sum_money")).toLongLong() == money
                    && t.value(QStringLiteral("sum_money_res")).toLongLong() == received
                    && t.value(QStringLiteral("sum_mandeh")).toLongLong() == money - received
                    && money_screen.grid()->row_count() > 0;
        });
        const double money_peak = bench::peak_mb();

        if (!sound)
            std::printf("the screens gave a wrong answer\n");
        // A wrong answer misses every figure; the figure lines come last.
        engine_under_goal("party screen first page", first_page, "ms", 300, sound);
        engine_under_goal("party letter chosen", letter, "ms", 300, sound);
        engine_under_goal("party change", change, "ms", 100, sound);
        engine_under_goal("money run with totals", totals, "ms", 2000, sound);
        engine_under_goal("party screen memory peak", party_peak, "MB", 200, sound);
        engine_under_goal("money screen memory peak", money_peak, "MB", 200, sound);
        if (!sound)
            throw std::runtime_error("wrong answer");
    });
}
