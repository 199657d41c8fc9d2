/*
 * Declares the two reports on the money of contracts, sales and purchases, from one builder that
 * takes a flag. The builder starts from the common contract report, adds the sum collected or paid
 * and the remainder as columns, and attaches the treasury documents as a detail and one print.
 * Each declaration is built once at its first use and lives on, so the functions stored in it may
 * not refer to the builder's locals.
 */
#include "contracts/reports/contract_money_reports.h"

#include "contracts/reports/contract_party_reports.h"
#include "contracts/reports/contract_reports.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "kit/report/report_screen.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

// The name in `money` ties the parts together: the figure, the remainder, the grid column, the
// total, the treasury detail and the print all use it. Changing it in one place alone would leave
// the others pointing at a column that is not there.
kit::report_decl money_report(bool sale)
{
    const QString money = sale ? QStringLiteral("money_res") : QStringLiteral("money_pay");
    const QString kind = sale ? QStringLiteral("فروش") : QStringLiteral("خريد");
    const QString money_caption = sale ? QStringLiteral("مبلغ دريافتي") : QStringLiteral("مبلغ پرداختي");
    kit::report_decl d = contract_report_decl();
    d.form_name = sale ? QStringLiteral("gharar_sale_money") : QStringLiteral("gharar_kharid_money");
    d.caption = sale ? QStringLiteral("گزارش وضعيت مالي قراردادهاي فروش & قراردادها ")
                     : QStringLiteral("گزارش وضعيت مالي قراردادهاي خريد & قراردادها ");
    d.date_label = QStringLiteral("از تاريخ قرارداد");
    d.setup_table = QStringLiteral("stock_setup");
    d.span = contract_span;
    d.run_at_opening = false;
    d.year_grid = QStringLiteral("SSDBGrid2");
    d.party_button = false;
    d.main_tab = QStringLiteral("گزارش قراردادها");
    // `kind` is captured by value, since the function runs long after this builder has returned.
    d.rows = [kind](const store::login& who, const kit::report_request& r) { return contracts_of(who, kind, r); };
    d.lookups = {party_lookup()};
    // Collected of any kind, void rows left out.
    d.figures = {collected_figure(money, money)};
    // Worked out from the same column name that the figure above fills.
    d.derived = {remainder(money)};
    // Names the column whose negative values turn the row's figure red; a contract of 1000 with
    // 1200 collected is such a case.
    d.red_when_negative = QStringLiteral("mandeh");
    // A negative remainder shows in red without its sign.
    d.columns = {{QStringLiteral("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                 {QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                 {QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2800},
                 {QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1600},
                 {money, money_caption, report_shows::amount, 1600},
                 {QStringLiteral("mandeh"), QStringLiteral("مانده"), report_shows::absolute_amount, 1600},
                 {QStringLiteral("serial"), QStringLiteral("serial"), report_shows::text, 0, true},
                 {QStringLiteral("person"), QStringLiteral("person"), report_shows::text, 0, true}};
    // Each total has its own name, its caption and the column it sums, so the last entry must name
    // a column of the list.
    d.totals = {{QStringLiteral("sum_money"), QStringLiteral("جمع مبلغ قراردادها"), QStringLiteral("money")},
                {sale ? QStringLiteral("sum_money_res") : QStringLiteral("sum_money_pay"),
                 sale ? QStringLiteral("جمع دريافتها") : QStringLiteral("جمع پرداختها"), money},
                {QStringLiteral("sum_mandeh"), QStringLiteral("جمع مانده"), QStringLiteral("mandeh")}};
    // The detail lists kinds 1 and 3 for sales, 2 and 4 for purchases. The flag `!sale` sets the
    // order of two columns: with purchases `babat` stands before the document's state, with sales
    // after it.
    kit::report_detail list = treasury_with_accounts(QStringLiteral("SSDBGrid3"),
                                                     sale ? QStringLiteral("ليست دريافتها") : QStringLiteral("ليست پرداختها"),
                                                     money, sale ? QVariantList{1, 3} : QVariantList{2, 4}, !sale,
                                                     QStringLiteral("سريال"));
    // Set before the detail is copied into `details`; a change to `list` after that would not
    // reach the report.
    list.on_entering_tab = true;
    d.details = {list};
    kit::report_print p;
    // The print belongs to the main list. Its columns are declared again below, without the hidden
    // serial and person.
    p.grid = QStringLiteral("SSDBGrid1");
    p.form = sale ? QStringLiteral("gharar_SALE_MONEY_rep") : QStringLiteral("gharar_kharid_MONEY_rep");
    p.title_key = sale ? QStringLiteral("GHARAR_SALE_MONEY") : QStringLiteral("GHARAR_KHARID_MONEY");
    p.title = sale ? QStringLiteral("گزارش وضعيت مالي قراردادهاي فروش") : QStringLiteral("گزارش وضعيت مالي قراردادهاي خريد");
    p.first_label = QStringLiteral(":از تاريخ قرارداد ");
    p.second_label = QStringLiteral(":تا تاريخ قرارداد ");
    // The remainder printed with its sign.
    p.columns = {{QStringLiteral("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                 {QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                 {QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2800},
                 {QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1600},
                 {money, money_caption, report_shows::amount, 1600},
                 {QStringLiteral("mandeh"), QStringLiteral("مانده "), report_shows::amount, 1600}};
    d.prints = {p};
    return d;
}

} // namespace

// The static is built at the first call, and the reference stays valid for later callers.
const kit::report_decl& sale_money_report()
{
    static const kit::report_decl d = money_report(true);
    return d;
}

const kit::report_decl& purchase_money_report()
{
    static const kit::report_decl d = money_report(false);
    return d;
}

// Builds both declarations if they are not built yet and registers them by reference to the
// statics.
void register_money_reports()
{
    kit::register_report(sale_money_report());
    kit::register_report(purchase_money_report());
}

} // namespace kavon::contracts
