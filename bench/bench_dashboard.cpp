// The financial dashboard's refresh over a large year: by default 1,000,000
// trade documents of 20,000 parties, 1,000,000 treasury documents, 500,000
// settlements, 120,000 pay slips, 200 banks, and a next year holding
// returns and settlements of this year's invoices. The goals of its
// figures: a refresh (every figure of the company, the next year's parts
// included) in < 5 s, holding < 300 MB while it runs.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_dashboard [invoices]              (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_dashboard [invoices]
//
// The other counts follow the invoices in the same proportions.
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

#include "bench/bench_figures.h"
#include "database/dialect_extra_bulk.h"
#include "viewers/dashboard/dashboard_figures.h"

using namespace kavon;
using namespace kavon::viewers::dashboard;
using kavon::bench::engine_figure;
using kavon::bench::median_ms;

namespace {

// Handed to median_ms as the number of refreshes to time.
constexpr int rounds = 3;
// Later than any date date_of can give, the last of which is 1403/12/28, so the cut-off leaves out
// no document of the fill.
const QString cut_off = QStringLiteral("1403/12/29");

struct sizes {
    int invoices, parties, treasury, settlements, slips, banks, next_rows;
    // For 1,000,000 invoices this gives 20,000 parties, 500,000 settlements, 120,000 slips and
    // 50,000 next-year rows. Parties is used as a divisor in the fills, so it must not reach zero.
    // n * 12 is computed in int, which holds up to 178,956,970 invoices.
    explicit sizes(int n)
        : invoices(n), parties(std::max(1, n / 50)), treasury(n), settlements(n / 2), slips(n * 12 / 100), banks(200),
          next_rows(std::max(1, n / 20))
    {
    }
};

// Month and day are padded to two digits so that text order is date order: 13 gives 1403/02/14.
// Days stop at 28, so the day exists in every month.
QString date_of(int i) { return QStringLiteral("1403/%1/%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')); }

// Trade kinds in the proportions of a working year: sales, purchases and
// their returns.
int trade_kind(int i)
{
    // The last digit of the serial picks the kind: 8 gives 7, 9 gives 8, and 10 wraps round to 1.
    // The settlements and expected_of call this too, so a change here reaches all of them
    // together.
    static const int kinds[10] = {1, 1, 1, 1, 1, 1, 2, 2, 7, 8};
    return kinds[i % 10];
}

// expected_of repeats the formulas for amounts, flags and kinds used here. Change one without the
// other and the benchmark reports wrong totals although the refresh is right.
void fill_this_year(connection& conn, const sizes& s)
{
    bench::bulk_rows(conn, QStringLiteral("file_person"),
         {QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab"),
          QStringLiteral("no_person"), QStringLiteral("char_name"), QStringLiteral("company")},
         s.parties, [](int i) {
             // The serials have the form p1, p2 and so on; the documents below name their party as
             // i % s.parties + 1, which stays within 1 to s.parties.
             return QVariantList{QStringLiteral("p%1").arg(i), QStringLiteral("خانواده %1").arg(i), QStringLiteral("نام"),
                                 QString(), i, QStringLiteral("ا"), 1};
         });
    bench::bulk_rows(conn, QStringLiteral("sale_book"),
         {QStringLiteral("serial"), QStringLiteral("factor"), QStringLiteral("date"), QStringLiteral("no_sanad"),
          QStringLiteral("person"), QStringLiteral("final"), QStringLiteral("batel"), QStringLiteral("money_ok"),
          QStringLiteral("sum_amount"), QStringLiteral("sum_amount_f"), QStringLiteral("car"), QStringLiteral("taxid"),
          QStringLiteral("company")},
         s.invoices, [&](int i) {
             const int kind = trade_kind(i);
             // Kinds from 5 up are stored negative. Invoice 8 has kind 7, so its plain amount is
             // -1008 and its amount with tax is -1008 * 109 / 100 = -1098, the integer division
             // cutting towards zero.
             const qint64 plain = (kind >= 5 ? -1 : 1) * qint64(1000 + i % 1000);
             // Every 20th invoice is not final and every 97th is void; expected_of skips both.
             // Serials divisible by 20 end in 0, so the invoices that are not final all have kind
             // 1.
             return QVariantList{i, QStringLiteral("F%1").arg(i), date_of(i), kind, QStringLiteral("p%1").arg(i % s.parties + 1),
                                 i % 20 == 0 ? 0 : 1, i % 97 == 0 ? 1 : 0, i % 3 == 0 ? 1 : 0, plain, plain * 109 / 100,
                                 i % 7, i % 2 ? QStringLiteral("T%1").arg(i) : QString(), 1};
         });
    bench::bulk_rows(conn, QStringLiteral("nagad_sanad"),
         {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("no_sanad"), QStringLiteral("final"),
          QStringLiteral("batel"), QStringLiteral("situation"), QStringLiteral("vosol"), QStringLiteral("bank"),
          QStringLiteral("money_res"), QStringLiteral("money_pay"), QStringLiteral("person"), QStringLiteral("check_hasab"),
          QStringLiteral("resead_date"), QStringLiteral("company")},
         s.treasury, [&](int i) {
             // Kinds run 2, 3, 4, 1 for documents 1 to 4. Odd kinds carry 500 in money_res, even
             // kinds 500 in money_pay, and every 50th document is void.
             const int kind = i % 4 + 1;
             return QVariantList{i, date_of(i), kind, QStringLiteral("1"), i % 50 == 0 ? 1 : 0, i % 8, i % 2,
                                 i % s.banks + 1, kind % 2 ? 500 : 0, kind % 2 ? 0 : 500,
                                 QStringLiteral("p%1").arg(i % s.parties + 1), QStringLiteral("C%1").arg(i), date_of(i + 5), 1};
         });
    // Settlement k belongs to treasury document 2k (kinds 3 and 1) and names
    // an invoice: sales by number, purchases by serial.
    bench::bulk_rows(conn, QStringLiteral("nagad_sanad_factor"),
         {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("forosh"), QStringLiteral("kharid"),
          QStringLiteral("number_check"), QStringLiteral("amount"), QStringLiteral("year"), QStringLiteral("no_kharid_forosh"),
          QStringLiteral("vagozar"), QStringLiteral("company")},
         s.settlements, [&](int k) {
             // Settlement 1 belongs to document 2, whose kind 2 % 4 + 1 = 3 and check number C2
             // repeat what the treasury row holds. It names invoice 7 + 1 = 8, of kind 7, so
             // no_kharid_forosh is -1. With half as many settlements as treasury documents, 2 * k
             // never runs past the last document.
             const int document = 2 * k, invoice = (k * 7) % s.invoices + 1;
             return QVariantList{document, document % 4 + 1, QStringLiteral("F%1").arg(invoice), QString::number(invoice),
                                 QStringLiteral("C%1").arg(document), 300, 0, trade_kind(invoice) == 7 ? -1 : 0, k % 2, 1};
         });
    bench::bulk_rows(conn, QStringLiteral("nagad_bank"),
         {QStringLiteral("serial"), QStringLiteral("bank"), QStringLiteral("shoab"), QStringLiteral("num_hasab"),
          QStringLiteral("first_inventory"), QStringLiteral("company")},
         s.banks, [](int i) {
             // Each bank opens with 1,000,000; expected_of starts its bank total from the same
             // amount times the number of banks.
             return QVariantList{i, QStringLiteral("بانک %1").arg(i), QStringLiteral("شعبه"), QString::number(1000 + i), 1000000, 1};
         });
    bench::bulk_rows(conn, QStringLiteral("person_hogog"),
         {QStringLiteral("person"), QStringLiteral("mah_number"), QStringLiteral("khales"), QStringLiteral("sum_maliat"),
          QStringLiteral("bimeh23"), QStringLiteral("bimeh7"), QStringLiteral("sum_add_work"), QStringLiteral("sum_adding"),
          QStringLiteral("company")},
         s.slips, [](int i) {
             // Employees repeat after 10,000 slips, so expected_of counts at most 10,000 persons.
             // The amounts are the same on every slip, which lets the totals be worked out by
             // multiplying; bimeh23 and bimeh7 together make the 6,000,000 expected as bimeh30.
             return QVariantList{QStringLiteral("e%1").arg(i % 10000), i % 12 + 1, 20000000, 1000000, 4600000, 1400000, 300000,
                                 200000, 1};
         });
}

// The next year: sales and purchase returns of this year's invoices, and
// receipts and payments there that settle them.
void fill_next_year(connection& conn, const sizes& s)
{
    bench::bulk_rows(conn, QStringLiteral("sale_book"),
         {QStringLiteral("serial"), QStringLiteral("factor"), QStringLiteral("date"), QStringLiteral("no_sanad"),
          QStringLiteral("person"), QStringLiteral("final"), QStringLiteral("sum_amount"), QStringLiteral("sum_amount_f"),
          QStringLiteral("company")},
         s.next_rows, [&](int i) {
             // Row 1 returns invoice 14. The party is worked out from the invoice number as in
             // fill_this_year, so the return names the same party as the invoice it reverses: p15
             // for invoice 14.
             const int invoice = (i * 13) % s.invoices + 1;
             return QVariantList{i, QStringLiteral("F%1").arg(invoice), QStringLiteral("1404/01/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                                 i % 2 ? 5 : 6, QStringLiteral("p%1").arg(invoice % s.parties + 1), 1, -100, -109, 1};
         });
    bench::bulk_rows(conn, QStringLiteral("nagad_sanad"),
         {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("no_sanad"), QStringLiteral("final"),
          QStringLiteral("money_res"), QStringLiteral("money_pay"), QStringLiteral("check_hasab"), QStringLiteral("company")},
         s.next_rows, [](int i) {
             // These documents lie in the next year's database but are dated in the last month of
             // 1403, on or before the cut-off. Odd rows are kind 2 and pay 200, even rows are kind
             // 1 and receive 200.
             return QVariantList{i, QStringLiteral("1403/12/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), i % 2 + 1,
                                 QStringLiteral("1"), i % 2 ? 0 : 200, i % 2 ? 200 : 0, QString(), 1};
         });
    bench::bulk_rows(conn, QStringLiteral("nagad_sanad_factor"),
         {QStringLiteral("serial"), QStringLiteral("no_sanad"), QStringLiteral("forosh"), QStringLiteral("kharid"),
          QStringLiteral("number_check"), QStringLiteral("amount"), QStringLiteral("year"), QStringLiteral("company")},
         s.next_rows, [&](int i) {
             // Row i settles through document i of the treasury rows above, with the same kind i %
             // 2 + 1; row 1 names invoice 12. The year column holds -1 here, against 0 on the
             // settlements of this year's database.
             const int invoice = (i * 11) % s.invoices + 1;
             return QVariantList{i, i % 2 + 1, QStringLiteral("F%1").arg(invoice), QString::number(invoice), QString(), 200, -1, 1};
         });
}

// What the refresh must find, summed from the fill itself: the trade
// totals of the final, not void documents, the pay slips' totals (all and
// by month) and the banks' balances at the cut-off (every document of the
// fill is dated before it).
struct expected {
    trade_totals trade;
    payroll_figures payroll;
    qint64 bank_total = 0;
};

// Works from the formulas alone and never reads the database, so a fault in the fill or in the
// refresh's queries shows up as a difference.
expected expected_of(const sizes& s)
{
    expected e;
    for (int i = 1; i <= s.invoices; ++i) {
        if (i % 20 == 0 || i % 97 == 0)
            continue;
        const int kind = trade_kind(i);
        // Must stay the same integer expression as in the fill: the tax is cut to a whole number
        // per invoice, so taxing the sum instead would give another total.
        const qint64 plain = (kind >= 5 ? -1 : 1) * qint64(1000 + i % 1000), with_tax = plain * 109 / 100;
        // Returns were stored negative and are expected as positive totals, hence the subtraction:
        // invoice 8 adds 1008 to sale_return and 1098 to sale_return_final.
        switch (kind) {
        case 1: e.trade.sale += plain; e.trade.sale_final += with_tax; break;
        case 2: e.trade.kharid += plain; e.trade.kharid_final += with_tax; break;
        case 7: e.trade.sale_return -= plain; e.trade.sale_return_final -= with_tax; break;
        case 8: e.trade.kharid_return -= plain; e.trade.kharid_return_final -= with_tax; break;
        default: break;
        }
    }
    // Copied into 64 bits because 20000000 * 120000 is 2,400,000,000,000, far beyond an int.
    const qint64 slips = s.slips;
    // The values are matched by position: persons, khales, maliat, bimeh30, bimeh23, sum_add_work,
    // sum_adding. Reordering the members of payroll_figures would silently shift them.
    e.payroll = {std::min<qint64>(slips, 10000), 20000000 * slips, 1000000 * slips, 6000000 * slips, 4600000 * slips,
                 300000 * slips, 200000 * slips};
    e.bank_total = qint64(s.banks) * 1000000;
    for (int i = 1; i <= s.treasury; ++i) {
        if (i % 50 == 0)
            continue;
        const int kind = i % 4 + 1;
        const bool cashed = i % 2 == 1;
        // Kinds 1 and 2 move the balance at once, kinds 3 and 4 only when cashed. Documents 1 to 4
        // give -500 (kind 2), nothing (kind 3, not cashed), -500 (kind 4, cashed) and +500 (kind
        // 1), so -500 together.
        if (kind == 1 || (kind == 3 && cashed))
            e.bank_total += 500;
        if (kind == 2 || (kind == 4 && cashed))
            e.bank_total -= 500;
    }
    return e;
}

// The totals must agree exactly, without tolerance. A figure added to trade_totals goes unchecked
// until it is compared here, and the same holds for the payroll version below.
bool same(const trade_totals& a, const trade_totals& b)
{
    return a.sale == b.sale && a.sale_final == b.sale_final && a.sale_return == b.sale_return
           && a.sale_return_final == b.sale_return_final && a.kharid == b.kharid && a.kharid_final == b.kharid_final
           && a.kharid_return == b.kharid_return && a.kharid_return_final == b.kharid_return_final;
}

bool same(const payroll_figures& a, const payroll_figures& b)
{
    return a.count_person == b.count_person && a.khales == b.khales && a.maliat == b.maliat && a.bimeh30 == b.bimeh30
           && a.bimeh23 == b.bimeh23 && a.sum_add_work == b.sum_add_work && a.sum_adding == b.sum_adding;
}

// fill_this_year puts rows into six of these tables; the three hasab tables, tolid_generate and
// stock_part get none from it.
const QStringList year_tables = {
    QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"), QStringLiteral("hasab_hasab"),
    QStringLiteral("sale_book"),   QStringLiteral("file_person"),       QStringLiteral("nagad_sanad"),
    QStringLiteral("nagad_sanad_factor"), QStringLiteral("nagad_bank"), QStringLiteral("person_hogog"),
    QStringLiteral("tolid_generate"), QStringLiteral("stock_part")};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and so runs with the minimum of 1000 invoices.
    const int invoices = argc > 1 ? std::max(1000, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;
    const sizes s(invoices);
    return bench::run_benchmark([&] {
        // The row count passed on leaves out the parties and the banks.
        auto conn = bench::filled_database(year_tables, [&](connection& c) { fill_this_year(c, s); }, "sale_book",
                                           s.invoices + s.treasury + s.settlements + s.slips, "rows of this year");
        // Has to stay alive until the refreshes are done, because they are given only the raw
        // pointer from next.get().
        auto next = bench::filled_database({QStringLiteral("sale_book"), QStringLiteral("nagad_sanad"),
                                            QStringLiteral("nagad_sanad_factor")},
                                           [&](connection& c) { fill_next_year(c, s); }, "sale_book", 3 * s.next_rows,
                                           "rows of the next year");
        std::printf("engine %s: %d invoices, %d parties, %d treasury documents, %d settlements, %d pay slips, %d banks, "
                    "%d rows of each kind in the next year\n",
                    qPrintable(test::engine_label()), s.invoices, s.parties, s.treasury, s.settlements, s.slips, s.banks,
                    s.next_rows);
        dashboard_figures f;
        // What the filling freed goes back to the system, so that the peak
        // below is the refresh's own.
        malloc_trim(0);
        // The peak is reset and the resident size read just before the refreshes; doing either
        // earlier would charge memory of the fill to them.
        bench::reset_peak();
        const double before = bench::resident_mb();
        // Each round overwrites f, so the checks below look at the last refresh, while the peak
        // spans all of them.
        const double refresh = median_ms(rounds, [&](int) { f = refresh_dashboard(*conn, {1, cut_off, next.get()}); });
        const double peak = bench::peak_mb();
        const double held = peak - before;
        std::printf("engine %s: resident before the refresh %.1f MB, peak during it %.1f MB\n", qPrintable(test::engine_label()),
                    before, peak);
        std::printf("engine %s: %zu debtors, %zu creditors, %zu received documents, %zu banks, %d failed steps\n",
                    qPrintable(test::engine_label()), f.debtors.size(), f.creditors.size(), f.received.size(), f.banks.size(),
                    int(f.failed.size()));
        // The sums against the fill: the trade totals, the pay slips' totals
        // and their months added up, the banks and their total.
        const expected e = expected_of(s);
        // The braces set every sum to zero before the months are added.
        payroll_figures months{};
        for (const payroll_figures& m : f.payroll_months) {
            months.khales += m.khales;
            months.maliat += m.maliat;
            months.bimeh30 += m.bimeh30;
            months.bimeh23 += m.bimeh23;
            months.sum_add_work += m.sum_add_work;
            months.sum_adding += m.sum_adding;
        }
        // Persons cannot be added up over months: employee e1 has slip 1 in month 2 and slip
        // 10,001 in month 6 and would count twice. Taking the expected number keeps this field out
        // of the comparison.
        months.count_person = e.payroll.count_person;
        const bool trade_sound = same(f.trade, e.trade);
        const bool payroll_sound = same(f.payroll, e.payroll) && same(months, e.payroll);
        const bool banks_sound = int(f.banks.size()) == s.banks && f.bank_total == e.bank_total;
        std::printf("engine %s: trade totals %s, payroll totals %s, bank balances %s (total %lld, filled %lld)\n",
                    qPrintable(test::engine_label()), trade_sound ? "as filled" : "wrong",
                    payroll_sound ? "as filled" : "wrong", banks_sound ? "as filled" : "wrong", qlonglong(f.bank_total),
                    qlonglong(e.bank_total));
        // The debtor and creditor lists are only required to have entries; their amounts are not
        // checked against the fill.
        const bool sound = f.ok() && !f.debtors.empty() && !f.creditors.empty() && trade_sound && payroll_sound && banks_sound;
        // A fast refresh with wrong totals counts as missed, since both the time and the memory
        // goal also require sound.
        engine_figure("refresh the dashboard", refresh, "ms", "<", 5000, sound && refresh < 5000);
        engine_figure("memory the refresh holds", held, "MB", "<", 300, sound && held < 300);
    });
}
