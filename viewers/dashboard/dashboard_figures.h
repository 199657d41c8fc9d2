#pragma once
// The figures of the financial dashboard for one company, computed without
// widgets: twelve steps in a fixed order, the results held in memory for the
// screen's grids. The debtors and creditors, the longest, are read on
// connections of their own to the same databases while the other steps
// run. A step that fails is named in `failed`; the steps before and after it
// still fill.
#include <QString>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "viewers/dashboard/treasury_reads.h"

namespace kavon {
class connection;
}

namespace kavon::viewers::dashboard {

struct produced_item {
    QString number, name, unit;
};

// A person's detail account over the final vouchers; both balances are
// shown as positive amounts on their side.
struct person_balance {
    QString number, name;
    qint64 debit = 0, credit = 0, mandeh_debit = 0, mandeh_credit = 0;
    int level_hasab = 5;   // the level of a detail account, a hidden column of its grid
};

// The seven payroll figures, in the order the grids show them.
struct payroll_figures {
    qint64 count_person = 0;   // distinct persons with a pay slip
    qint64 khales = 0, maliat = 0, bimeh30 = 0, bimeh23 = 0, sum_add_work = 0, sum_adding = 0;
};
// The seven by name, in that order.
inline constexpr std::pair<const char*, qint64 payroll_figures::*> payroll_fields[] = {
    {"count_person", &payroll_figures::count_person}, {"khales", &payroll_figures::khales},
    {"maliat", &payroll_figures::maliat},             {"bimeh30", &payroll_figures::bimeh30},
    {"bimeh23", &payroll_figures::bimeh23},           {"sum_add_work", &payroll_figures::sum_add_work},
    {"sum_adding", &payroll_figures::sum_adding}};

struct last_invoice {
    qint64 serial = 0;
    QString factor;
    QString mtax;   // "ارسال شده" / "ارسال نشده"
    qint64 sum_amount_f = 0;
};

// Totals of the final, not void trade documents: without and with
// value-added tax.
struct trade_totals {
    qint64 sale = 0, sale_final = 0, sale_return = 0, sale_return_final = 0;
    qint64 kharid = 0, kharid_final = 0, kharid_return = 0, kharid_return_final = 0;
};
// Each total by name: the sales and purchases, then their returns.
inline constexpr std::pair<const char*, qint64 trade_totals::*> trade_fields[] = {
    {"sale", &trade_totals::sale},
    {"sale_final", &trade_totals::sale_final},
    {"kharid", &trade_totals::kharid},
    {"kharid_final", &trade_totals::kharid_final},
    {"sale_return", &trade_totals::sale_return},
    {"sale_return_final", &trade_totals::sale_return_final},
    {"kharid_return", &trade_totals::kharid_return},
    {"kharid_return_final", &trade_totals::kharid_return_final}};

// A party's name in the parts the lists show.
struct party_name {
    QString family, name, laghab, no_person, char_name;
};

// A debtor (open sales invoices) or creditor (open purchase invoices).
struct party_balance : party_name {
    QString person;   // file_person serial
    QString person_name;
    qint64 sum_amount_f = 0, sum_menus = 0, sum_return = 0, sum_res = 0, sum_pay = 0;
    qint64 sum_mandeh = 0;
};

// The steps of the refresh, in the order they run.
enum class dashboard_step {
    produced_items,
    person_balances,
    received_documents,
    paid_cheques,
    payroll_totals,
    payroll_months,
    last_invoices,
    trade_totals,
    bank_balances,
    next_year,
    debtors,
    creditors,
    count
};

// The grid's caption a failed step is named by in the report.
QString step_caption(dashboard_step step);

struct dashboard_figures {
    std::vector<produced_item> products;
    std::vector<person_balance> person_balances;
    std::vector<treasury_document> received;
    std::vector<treasury_document> paid_cheques;
    payroll_figures payroll;
    std::array<payroll_figures, 12> payroll_months{};
    std::vector<last_invoice> last_sales, last_purchases;
    trade_totals trade;
    std::vector<bank_balance> banks;
    qint64 bank_total = 0;
    bool next_year_present = false;
    std::vector<party_balance> debtors, creditors;
    std::vector<dashboard_step> failed;

    bool ok() const { return failed.empty(); }
};

// What a refresh is asked for: the company, the cut-off date of the
// balances and invoices, and the next fiscal year's database when it is
// there (nullptr: none).
struct dashboard_request {
    short company = 1;
    QString cut_off;   // "yyyy/mm/dd"
    connection* next_year = nullptr;
};

dashboard_figures refresh_dashboard(connection& conn, const dashboard_request& request);

// The database of the fiscal year after `fiscal_year` on the server of
// `conn`, on a connection of its own; nullptr when the server holds no such
// year. Throws db_error when the server cannot be asked.
std::unique_ptr<connection> open_next_year(const connection& conn, const QString& fiscal_year);

// A company the dashboard may show.
struct dashboard_company {
    short serial = 0;
    QString name;
};

// The right that shows a company on the dashboard.
inline const QString dashboard_right = QStringLiteral("MENU_AMKAN_DASHBORD");

// The companies, by serial, in which an active user named `user_name`
// holds the dashboard's right.
std::vector<dashboard_company> dashboard_companies(connection& conn, const QString& user_name);
bool may_show_company(connection& conn, const QString& user_name, short company);

} // namespace kavon::viewers::dashboard
