// The contract book, purchase details, profit, probable receipts and
// payments and the monthly comparison on N contracts (default 100,000; the
// full size is 1,000,000) of 1,000 parties with three goods lines and three
// schedule rows each, a purchase invoice, a sale invoice and a stock issue
// quoting every tenth contract, and in each of two fiscal years the
// treasury rows and invoices of bench/contract_report_fill.h quoting every
// contract: each screen's first page, a book criterion alone, a change of
// the book's row with its two lower grids, the monthly table, 10,000 book
// rows to PDF, and the resident memory with the book scrolled to its end;
// profit and the probable receipts show their first page before summing
// their totals, and the two are timed apart.
//
//   build/bench/bench_contract_reports2 [contracts]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_contract_reports2 [contracts]
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/contract_report_fill.h"
#include "contracts/reports/contract_book.h"
#include "contracts/reports/contract_sale_reports.h"
#include "contracts/reports/contract_schedule_reports.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/store/query_model.h"
#include "database/year_store.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_windows.h"
#include "tests/support/admin_session.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/book_steps.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

const QStringList kinds = {QStringLiteral("فروش"), QStringLiteral("خريد"), QStringLiteral("فروش خدمات")};

// A bulk fill of a table's given columns, the columns a row must hold
// besides them filled with their empty values.
class filler {
public:
    filler(connection& conn, const QString& table, const QStringList& columns)
        : blanks_(test::required_blanks(table, columns)), rows_(conn, table, columns + names(blanks_))
    {
    }
    void add(QVariantList row)
    {
        for (const auto& [name, value] : blanks_)
            row << value;
        rows_.add(row);
    }
    void finish() { rows_.finish(); }

private:
    static QStringList names(const std::vector<std::pair<QString, QVariant>>& blanks)
    {
        QStringList out;
        for (const auto& b : blanks)
            out << b.first;
        return out;
    }
    std::vector<std::pair<QString, QVariant>> blanks_;
    bulk_inserter rows_;
};

QString date_of(qint64 i) { return QStringLiteral("1403/%1/%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0')); }

// The parties the contracts spread over; the year documents of
// bench/contract_report_fill.h name the same party of each contract.
constexpr int party_count = 1000;

bench::contract_report_sizes sizes_of(qint64 n)
{
    bench::contract_report_sizes s{int(n)};
    s.parties = party_count;
    return s;
}

const QString& kind_of(qint64 i) { return kinds.at(int(i % 3)); }
bool running(qint64 i) { return i % 5 != 0; }
// Every tenth contract has a purchase and a sale invoice and a stock issue
// of the register's own besides the year documents; their serials follow
// those of the year documents' invoices.
bool own_documents(qint64 i) { return i % 10 == 0; }
qint64 own_invoice(qint64 n, qint64 i, int kind) { return n + i * 2 + kind; }
constexpr qint64 own_cost = 7, own_sale = 10;

// The current year's register: contracts of three kinds with three goods
// lines and three schedule rows each, their parties and items, and the
// register's own documents.
void fill_register(connection& conn, const bench::contract_report_sizes& s)
{
    const qint64 n = s.contracts;
    transaction tx(conn);
    {
        filler people(conn, QStringLiteral("file_person"),
                      {QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("no_person"), QStringLiteral("company")});
        for (int p = 1; p <= s.parties; ++p)
            people.add({QStringLiteral("p%1").arg(p), QStringLiteral("شخص %1").arg(p), 1, 1});
        people.finish();
        filler items(conn, QStringLiteral("stock_part"), {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("company")});
        for (int k = 0; k < 3; ++k)
            items.add({QStringLiteral("10%1").arg(k), QStringLiteral("كالا %1").arg(k), 1});
        items.finish();
    }
    {
        filler head(conn, QStringLiteral("gharar_sanad"),
                           {QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("person"),
                            QStringLiteral("money"), QStringLiteral("no"), QStringLiteral("situation"), QStringLiteral("final"),
                            QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("mozoh"), QStringLiteral("company")});
        for (qint64 i = 1; i <= n; ++i)
            head.add({i, bench::contract_number(int(i)), date_of(i), bench::contract_party(s, int(i)), i * 10, kind_of(i),
                      running(i) ? QStringLiteral("در حال اجرا") : QStringLiteral("پايان يافته"), QStringLiteral("1"),
                      QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("موضوع %1").arg(i % 50), 1});
        head.finish();
    }
    // One bulk fill at a time: the server takes one stream per connection.
    {
        filler goods(conn, QStringLiteral("gharar_sanad_part"),
                     {QStringLiteral("serial"), QStringLiteral("part"), QStringLiteral("quantity"), QStringLiteral("fee"),
                      QStringLiteral("amount"), QStringLiteral("company")});
        for (qint64 i = 1; i <= n; ++i)
            for (int k = 0; k < 3; ++k)
                goods.add({i, QStringLiteral("10%1").arg(k), 1.5, 4, 6, 1});
        goods.finish();
    }
    {
        filler schedule(conn, QStringLiteral("gharar_sanad_money"),
                        {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("money"), QStringLiteral("company")});
        for (qint64 i = 1; i <= n; ++i)
            for (int k = 0; k < 3; ++k)
                schedule.add({i, date_of(i + k), 100 + k, 1});
        schedule.finish();
    }
    const auto each_own = [&](auto&& f) {
        for (qint64 i = 10; i <= n; i += 10)
            f(i, bench::contract_party(s, int(i)), bench::contract_number(int(i)));
    };
    {
        filler invoices(conn, QStringLiteral("sale_book"),
                        {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("factor"), QStringLiteral("date"),
                         QStringLiteral("person"), QStringLiteral("stock"), QStringLiteral("final"), QStringLiteral("batel"),
                         QStringLiteral("by_pass"), QStringLiteral("company")});
        each_own([&](qint64 i, const QString& party, const QString&) {
            for (int kind : {1, 2})
                invoices.add({own_invoice(n, i, kind), kind, QStringLiteral("F%1").arg(own_invoice(n, i, kind)), date_of(i),
                              party, QStringLiteral("1"), 1, 0, 0, 1});
        });
        invoices.finish();
    }
    {
        filler lines(conn, QStringLiteral("sale_book_radif"),
                     {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("radif"), QStringLiteral("part"),
                      QStringLiteral("quantity"), QStringLiteral("fee"), QStringLiteral("amount"), QStringLiteral("gharar"),
                      QStringLiteral("company")});
        each_own([&](qint64 i, const QString&, const QString& number) {
            for (int kind : {1, 2})
                lines.add({own_invoice(n, i, kind), kind, 1, QStringLiteral("100"), 2, 5, own_sale, number, 1});
        });
        lines.finish();
    }
    {
        filler issues(conn, QStringLiteral("stock_book"),
                      {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("person"), QStringLiteral("final"),
                       QStringLiteral("batel"), QStringLiteral("company")});
        each_own([&](qint64 i, const QString& party, const QString&) { issues.add({i, 2, party, 1, 0, 1}); });
        issues.finish();
    }
    {
        filler issued(conn, QStringLiteral("stock_book_radif"),
                      {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("radif"), QStringLiteral("part"),
                       QStringLiteral("O_fee"), QStringLiteral("gharar"), QStringLiteral("company")});
        each_own([&](qint64 i, const QString&, const QString& number) {
            issued.add({i, 2, 1, QStringLiteral("100"), own_cost, number, 1});
        });
        issued.finish();
    }
    tx.commit();
}

// What profit shows for sale contract c over both years: the cost of its
// issues, its invoiced sum and the profit.
struct profit_row {
    qint64 money = 0, cost = 0, invoiced = 0;
};
profit_row expected_profit(qint64 c)
{
    return {c * 10, own_documents(c) ? own_cost : 0,
            bench::expected_performed(int(c), 2) + (own_documents(c) ? own_sale : 0)};
}

// The sale contracts of the first month (1403/01/..) and their sums.
profit_row expected_month_profit(qint64 n)
{
    profit_row sum;
    for (qint64 c = 1; c <= n; ++c)
        if (c % 12 == 0 && kind_of(c) == kinds.at(0)) {
            const profit_row r = expected_profit(c);
            sum.money += r.money;
            sum.cost += r.cost;
            sum.invoiced += r.invoiced;
        }
    return sum;
}

// The probable receipts of the first month: schedule rows of running
// contracts of the kinds received on.
qint64 expected_month_receipts(qint64 n)
{
    qint64 sum = 0;
    for (qint64 i = 1; i <= n; ++i)
        if (running(i) && kind_of(i) != kinds.at(1))
            for (int k = 0; k < 3; ++k)
                if ((i + k) % 12 == 0)
                    sum += 100 + k;
    return sum;
}

// The year's probable receipts and payments (every schedule date is in it).
std::pair<qint64, qint64> expected_year_schedule(qint64 n)
{
    qint64 received = 0, paid = 0;
    for (qint64 i = 1; i <= n; ++i)
        if (running(i))
            (kind_of(i) == kinds.at(1) ? paid : received) += 100 + 101 + 102;
    return {received, paid};
}

qint64 shown_number(kit::data_grid* grid, int row, const QString& field)
{
    return grid->model()->index(row, grid->column_of_field(field)).data(Qt::EditRole).toLongLong();
}

void set_period(kit::report_screen& screen, const QString& from, const QString& to)
{
    screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(from);
    screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(to);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    return bench::run_benchmark([&] {
        const bench::contract_report_sizes s = sizes_of(n);
        test::contract_report_years fiscal;
        bench::open_two_years(fiscal, test::contract_book_tables());
        const QStringList years = fiscal.years();
        std::shared_ptr<connection> conn = fiscal.current;
        QElapsedTimer filled;
        filled.start();
        fill_register(*conn, s);
        bench::fill_both_years_documents(fiscal, s);
        std::printf("engine %s: %lld contracts, %lld goods lines, %lld schedule rows; %d treasury rows, %d invoice lines "
                    "in each of two years; filled in %.1f s\n",
                    qPrintable(test::engine_label()), n, 3 * n, 3 * n, s.treasury(), s.lines(),
                    double(filled.elapsed()) / 1000.0);
        current_login() = test::admin_session(conn, 1, 1);
        current_login().current_fiscal_year = QStringLiteral("1403");
        bool sound = true;
        // A wrong answer is named once.
        QStringList wrong;
        const auto right = [&](bool ok, const char* what) {
            if (!ok && !wrong.contains(QLatin1String(what)))
                wrong << QLatin1String(what);
            return ok;
        };
        test::dialogue_recorder said;   // a refusal would wait for an answer
        said.start();
        const auto with_years = [&](const kit::report_decl& shared) {
            kit::report_decl d = shared;
            d.year_list = [years](login_state&) { return years; };
            return d;
        };

        // The book: its first page with no criterion, a party alone, a row change.
        const double book_open = bench::median_ms(5, [&](int) {
            kit::book_screen book(contracts::contract_book(), current_login());
            sound = right(book.calculate() && book.grid()->row_count() > 0
                              && book.rows()->key(0).toLongLong() == 1,
                          "book lists the contracts from the first")
                    && sound;
        });
        const double book_party = bench::median_ms(5, [&](int r) {
            kit::book_screen book(contracts::contract_book(), current_login());
            // A party the list offers, picked as a user picks it.
            auto* parties = book.panel()->box_as<QComboBox>(QStringLiteral("person_list1"));
            sound = right(parties != nullptr, "party box") && sound;
            if (parties) {
                parties->showPopup();
                parties->hidePopup();
                sound = right(parties->count() > r + 1, "parties offered") && sound;
                parties->setCurrentIndex(r + 1);
            }
            sound = right(book.calculate() && book.grid()->row_count() > 0, "book by a party") && sound;
        });
        kit::book_screen book(contracts::contract_book(), current_login());
        sound = book.calculate() && sound;
        const double book_row = bench::median_ms(9, [&](int r) {
            test::go_to(book, 50 + r);
            sound = right(book.lines_grid(QStringLiteral("SSDBGrid2"))->row_count() == 3
                              && book.lines_grid(QStringLiteral("SSDBGrid3"))->row_count() == 3,
                          "goods and schedule of a row")
                    && sound;
        });
        // Scrolled to the end, every page read once.
        bench::reset_peak();
        book.grid()->setCurrentIndex(book.grid()->model()->index(book.grid()->row_count() - 1, 0));
        book.grid()->scrollToBottom();
        QCoreApplication::processEvents();
        const double book_mb = bench::peak_mb();

        // 10,000 rows to PDF: the amounts 10 .. 100,000 (all of a smaller fill).
        kit::book_screen ten(contracts::contract_book(), current_login());
        sound = test::fill(ten, QStringLiteral("mmoney1"), QStringLiteral("10")) && sound;
        sound = test::fill(ten, QStringLiteral("mmoney2"), QStringLiteral("100000")) && sound;
        sound = right(ten.calculate() && ten.grid()->held_row_count() == int(std::min<qint64>(n, 10000)), "10,000 rows by amount") && sound;
        QTemporaryDir dir;
        const double pdf = bench::median_ms(1, [&](int) {
            report_context context;
            std::unique_ptr<QWidget> shown(contracts::show_contract_book_print(ten, context));
            auto* preview = qobject_cast<report_preview*>(shown.get());
            sound = right(preview && export_pdf(*preview->document(), dir.filePath(QStringLiteral("book.pdf"))), "book to PDF") && sound;
        });

        // Purchase details: the contract list and the first contract's lines.
        kit::report_decl details = with_years(contracts::purchase_details_report());
        const double details_open = bench::median_ms(5, [&](int) {
            kit::report_screen screen(details, current_login());
            sound = right(screen.grid()->row_count() > 0, "purchase details list") && sound;
        });
        // Profit and probable receipts over one month: the first page and the totals.
        kit::report_decl profit = with_years(contracts::profit_report());
        const profit_row month = expected_month_profit(n);
        const profit_row first = expected_profit(12);   // the month's first sale contract
        // Each run shows its first page, then sums its totals: the two are
        // timed apart, the screen's opening counted in the first page.
        const auto ms_since = [](QElapsedTimer& e) {
            const double v = double(e.nsecsElapsed()) / 1e6;
            e.restart();
            return v;
        };
        std::vector<double> profit_page, profit_sums;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer e;
            e.start();
            kit::report_screen screen(profit, current_login());
            set_period(screen, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"));
            const bool ran = screen.calculate();
            kit::data_grid* grid = screen.grid();
            const bool page_right = ran && grid->row_count() > 0 && shown_number(grid, 0, QStringLiteral("serial")) == 12
                                    && shown_number(grid, 0, QStringLiteral("fee")) == first.cost
                                    && shown_number(grid, 0, QStringLiteral("tahod")) == first.invoiced
                                    && shown_number(grid, 0, QStringLiteral("mandeh")) == first.money - first.cost;
            profit_page.push_back(ms_since(e));
            const QVariantMap& t = screen.total_values();
            profit_sums.push_back(ms_since(e));
            sound = right(page_right, "profit of the month's first contract") && sound;
            sound = right(t.value(QStringLiteral("sum_money")).toLongLong() == month.money
                              && t.value(QStringLiteral("sum_fee")).toLongLong() == month.cost
                              && t.value(QStringLiteral("sum_tahod")).toLongLong() == month.invoiced
                              && t.value(QStringLiteral("sum_mandeh")).toLongLong() == month.money - month.cost,
                          "profit totals of a month")
                    && sound;
        }
        const qint64 receipts = expected_month_receipts(n);
        std::vector<double> schedule_page, schedule_sums;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer e;
            e.start();
            kit::report_screen screen(contracts::probable_receipts_report(), current_login());
            set_period(screen, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"));
            const bool page_right = screen.calculate() && screen.grid()->row_count() > 0;
            schedule_page.push_back(ms_since(e));
            const bool sums_right = screen.total_values().value(QStringLiteral("sum_res")).toLongLong() == receipts;
            schedule_sums.push_back(ms_since(e));
            sound = right(page_right && sums_right, "probable receipts of a month") && sound;
        }
        const double profit_open = bench::spread_of(profit_page).median, profit_totals = bench::spread_of(profit_sums).median;
        const double schedule_open = bench::spread_of(schedule_page).median,
                     schedule_totals = bench::spread_of(schedule_sums).median;
        const std::pair<qint64, qint64> year_schedule = expected_year_schedule(n);
        const double monthly = bench::median_ms(5, [&](int) {
            contracts::monthly_comparison_screen screen(current_login());
            const QAbstractItemModel* rows = screen.grid()->model();
            sound = right(rows->rowCount() == 13 && rows->index(12, 1).data(Qt::UserRole).toLongLong() == year_schedule.first
                              && rows->index(12, 2).data(Qt::UserRole).toLongLong() == year_schedule.second,
                          "thirteen months and the year's sums")
                    && sound;
        });

        said.stop();
        sound = right(said.shown.isEmpty(), "no message") && sound;
        if (!sound)
            std::printf("a report gave a wrong answer: %s\n", qPrintable(wrong.join(QStringLiteral("; "))));
        bench::engine_under_goal("book first page", book_open, "ms", 300, sound);
        bench::engine_under_goal("book by a party alone", book_party, "ms", 300, sound);
        bench::engine_under_goal("book row change with goods and schedule", book_row, "ms", 50, sound);
        bench::engine_under_goal("book scrolled to the end, peak memory", book_mb, "MB", 200, sound);
        bench::engine_figure("10,000 book rows to PDF", pdf / 1000.0, "s", "<", 10, sound && pdf < 10000);
        bench::engine_under_goal("purchase details first page", details_open, "ms", 300, sound);
        bench::engine_under_goal("profit of a month, first page", profit_open, "ms", 300, sound);
        bench::engine_under_goal("profit of a month, its totals after the page", profit_totals, "ms", 2000, sound);
        bench::engine_under_goal("probable receipts of a month, first page", schedule_open, "ms", 300, sound);
        bench::engine_under_goal("probable receipts of a month, totals after the page", schedule_totals, "ms", 2000, sound);
        bench::engine_under_goal("monthly table", monthly, "ms", 1000, sound);
        current_login() = login_state();   // the database's last connection goes before it is dropped
    });
}
