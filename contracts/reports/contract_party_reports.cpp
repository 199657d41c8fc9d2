/*
 * Declares the reports on buyers and on sellers, which share all code and differ by the values of
 * one small struct. The main list holds the parties that have contracts meeting the run's boxes; a
 * fill then reads the contracts of the listed parties and adds up their money and what was
 * collected and performed over the years. The contract list of a party goes through the same
 * conditions and the same summing, so its lines agree with the party's sums. The treasury detail
 * is also offered to other reports and lists documents from the years, in date order.
 */
#include "contracts/reports/contract_party_reports.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "contracts/reports/contract_reports.h"
#include "contracts/reports/contract_status_details.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "kit/report/report_screen.h"
#include "kit/report/report_side_read.h"
#include "services/data/text_helpers.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

// The two screens differ in these.
struct party_twin {
    // The order of the fields matters: twin fills them by position.
    QString form, caption, kind;   // "gharar_sale_person", ..., "فروش"
    QString money;                 // money_res / money_pay
    // 1 for sales, 2 for purchases; it is passed to the performed figure, the invoice lines and
    // the delivered goods.
    int invoice = 1;               // the invoices' `no_sanad`
    // Kinds 1 and 3 for sales, 2 and 4 for purchases.
    QVariantList treasury;         // the treasury documents' kinds
    bool sale = true;
};

// A null value gives an empty text. Codes are compared and used as keys in this form, so padding
// around a stored code does not split one party in two.
QString trimmed(const QVariant& v)
{
    return v.toString().trimmed();
}

// Keeps the order of first appearance and compares trimmed texts: "12 ", "12" and "7" give "12"
// and "7". A blank value counts as a text like any other and is kept once. The results serve as
// the value lists of in_list.
QVariantList distinct_column(const std::vector<QVariantList>& rows, int column)
{
    QVariantList out;
    QSet<QString> seen;
    for (const QVariantList& r : rows) {
        const QString t = trimmed(r.value(column));
        if (!seen.contains(t)) {
            seen.insert(t);
            out << t;
        }
    }
    return out;
}

// What was collected and performed on each (number, party) of `matched`
// over every year, by match_key.
struct collected_performed {
    // The zeros matter: a key met for the first time gets a fresh entry, and the sums are added to
    // it straight away.
    qint64 collected = 0, performed = 0;
};
// Each row of `matched` is a number followed by a party, in that order. A contract with nothing
// collected or performed in the years may have no entry in the result, so callers must take a
// missing key as zero.
std::map<QString, collected_performed> contract_sums(kit::report_years& years, short company,
                                                     const std::vector<QVariantList>& matched, const party_twin& t)
{
    std::map<QString, collected_performed> out;
    // With no contracts there is nothing to sum, and no year is read.
    if (matched.empty())
        return out;
    const kit::report_figure collected = collected_figure(t.money, t.money);
    const kit::report_figure performed = performed_figure(QStringLiteral("money_tahod"), t.invoice);
    using year_sums = std::map<QString, collected_performed>;
    // Reads one year. Its sums go into a local map and the captured values are only read, which
    // allows several years to be read at the same time; the merge into `out` waits until they are
    // done.
    const std::function<year_sums(connection&)> read = [&](connection& conn) {
        year_sums sums;
        // The embedded engine looks a short list up faster per value; where
        // each statement travels to a server, a page's numbers go in one.
        const size_t step = conn.sql().statements_travel() ? 2000 : 400;
        // Takes the contracts in slices. With 900 of them and a step of 400 the slices start at 0,
        // 400 and 800, and std::min cuts the last one to 100; with a step of 2000 one slice holds
        // them all.
        for (size_t from = 0; from < matched.size(); from += step) {
            const std::vector<QVariantList> some(matched.begin() + long(from),
                                                 matched.begin() + long(std::min(matched.size(), from + step)));
            // The figure's rows hold number, party and amount. Amounts are added, not assigned, so
            // several rows of one contract sum up.
            for (const QVariantList& r : collected.read(conn, company, some))
                sums[kit::match_key({r.value(0), r.value(1)})].collected += r.value(2).toLongLong();
            for (const QVariantList& r : performed.read(conn, company, some))
                sums[kit::match_key({r.value(0), r.value(1)})].performed += r.value(2).toLongLong();
        }
        return sums;
    };
    // A page's hundreds of contracts: each year on a server read beside
    // the others. A party's few contracts are read one year after another.
    const bool beside = matched.size() > 400;
    std::vector<std::pair<QString, year_sums>> found;
    if (beside) {
        found = kit::read_years_side_by_side(years, read);
    } else {
        // Keeps the same shape as the side by side read, a pair of year and sums, so that one loop
        // below merges either result.
        years.each([&](const QString& year, connection& conn) { found.emplace_back(year, read(conn)); });
    }
    // Adds the years together by contract: 300 collected in one year and 200 in another give 500.
    // The year's name is not needed for this.
    for (const auto& [year, sums] : found)
        for (const auto& [key, s] : sums) {
            out[key].collected += s.collected;
            out[key].performed += s.performed;
        }
    return out;
}

// The final contracts of the kind under the run's boxes.
store::declared_query run_contracts(connection& conn, short company, const party_twin& t, const kit::report_request& run)
{
    // The one place that says which contracts count in a run. The party list, the party sums and
    // the contract list all start from this query, so a condition added here reaches all three,
    // and one added elsewhere would make them disagree. No columns are selected; each caller names
    // its own where it needs them.
    store::declared_query q(conn, QStringLiteral("gharar_sanad"));
    q.equal(QStringLiteral("company"), company)
        .equal(QStringLiteral("no"), t.kind)
        .equal(QStringLiteral("final"), QStringLiteral("1"));
    contract_conditions(q, company, run.extra);
    return q;
}

// The parties with such contracts, by name.
store::declared_query parties_of(const store::login& who, const party_twin& t, const kit::report_request& r)
{
    store::declared_query q(who.db(), QStringLiteral("file_person"));
    // The contracts serve as a condition on the party, tied by the party's serial and the
    // contract's person. The serial comes last in the order so that parties with equal names keep
    // a fixed order from one page to the next.
    q.select({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab"),
              QStringLiteral("no_person"), QStringLiteral("char_name")})
        .equal(QStringLiteral("company"), who.company)
        .has_line_each_row(run_contracts(who.db(), who.company, t, r), {{QStringLiteral("serial"), QStringLiteral("person")}})
        .order_by(QStringLiteral("family"))
        .order_by(QStringLiteral("name"))
        .order_by(QStringLiteral("laghab"))
        .order_by(QStringLiteral("serial"));
    return q;
}

// A party's sums over its contracts of the run: money, collected,
// performed and the remainder of money over performed.
kit::report_run_fill party_sums(const party_twin& t)
{
    // The four names stand for the four values that the function gives per row, in the same order.
    // The struct is captured by copy, so the fill does not depend on the caller's argument.
    return {{QStringLiteral("money"), t.money, QStringLiteral("money_tahod"), QStringLiteral("mandeh")},
            [t](connection& current, kit::report_years& years, short company, const kit::report_request& run,
                const routines::record_set& page) {
                // The party's position is looked up by name, so the page may carry its columns in
                // another order.
                const int serial = int(page.columns().indexOf(QStringLiteral("serial")));
                // One query reads the contracts of all parties on the page; they are sorted out by
                // party afterwards.
                store::declared_query q = run_contracts(current, company, t, run);
                q.select({QStringLiteral("person"), QStringLiteral("number"), QStringLiteral("money")})
                    .in_list(QStringLiteral("person"), distinct_column(page.rows(), serial));
                // Each (party, number) once, its money summed.
                std::map<QString, std::pair<QVariantList, qint64>> contracts;
                const routines::record_set found = q.rows();
                for (const QVariantList& c : found.rows()) {
                    // Rows that share number and party become one entry. Two rows of 100 and 50
                    // for number 15 give one contract of 150, whose collected sum is then added
                    // once; kept apart, they would each bring the whole collected sum into the
                    // party's total.
                    auto& entry = contracts[kit::match_key({c.value(1), c.value(0)})];
                    entry.first = {trimmed(c.value(1)), trimmed(c.value(0))};
                    entry.second += c.value(2).toLongLong();
                }
                // Number first, then party, as contract_sums expects.
                std::vector<QVariantList> matched;
                for (const auto& [key, c] : contracts)
                    matched.push_back(c.first);
                const auto sums = contract_sums(years, company, matched, t);
                QHash<QString, std::array<qint64, 3>> by_party;
                for (const auto& [key, c] : contracts) {
                    // Holds money, collected and performed of the party, in that order. The key is
                    // the trimmed party text stored in the entry, the same form in which the
                    // page's serial is looked up below.
                    std::array<qint64, 3>& p = by_party[c.first.value(1).toString()];
                    p[0] += c.second;
                    const auto s = sums.find(key);
                    // No entry means nothing was collected or performed; the contract's money
                    // still counts.
                    if (s != sums.end()) {
                        p[1] += s->second.collected;
                        p[2] += s->second.performed;
                    }
                }
                // One result row for each row of the page, in the page's order, since the values
                // are given back without a key.
                std::vector<QVariantList> out;
                for (const QVariantList& r : page.rows()) {
                    // A party for which no contract was found gets zeros.
                    const std::array<qint64, 3> p = by_party.value(trimmed(r.value(serial)), {0, 0, 0});
                    // The remainder is money less performed; what was collected does not enter it.
                    // Contracts of 100 and 250 with 300 performed leave 50.
                    out.push_back({p[0], p[1], p[2], p[0] - p[2]});
                }
                return out;
            }};
}

// The current party's contracts of the run, by serial, each with its figures.
kit::report_detail party_contracts(const party_twin& t)
{
    kit::report_detail d;
    d.grid = QStringLiteral("SSDBGrid2");
    d.tab = QStringLiteral("ليست قراردادها");
    d.columns = {{QStringLiteral("serial"), QStringLiteral("serial"), report_shows::text, 700, true},
                 {QStringLiteral("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                 {QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                 {QStringLiteral("mozoh"), QStringLiteral("موضوع قرارداد"), report_shows::text, 2500},
                 {QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500},
                 {t.money, t.sale ? QStringLiteral("مبلغ دريافتي") : QStringLiteral("مبلغ پرداختي"), report_shows::amount, 1500},
                 {QStringLiteral("money_tahod"), QStringLiteral("تعهدات انجام شده"), report_shows::amount, 1500},
                 {QStringLiteral("mandeh"), QStringLiteral("مانده تعهدات"), report_shows::amount, 1500},
                 {QStringLiteral("situation"), QStringLiteral("وضعيت"), report_shows::text, 1200, true},
                 {QStringLiteral("person"), QStringLiteral("person"), report_shows::text, 0, true}};
    // Here `row` is the party's row of the main list, so its `serial` is the party's code and not
    // a contract's. The same run conditions apply as in the list above it.
    d.run_rows = [t](connection& current, kit::report_years& years, short company, const QVariantMap& row,
                     const kit::report_request& run) {
        store::declared_query q = run_contracts(current, company, t, run);
        q.select({QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("mozoh"),
                  QStringLiteral("money"), QStringLiteral("situation"), QStringLiteral("person")})
            .equal(QStringLiteral("person"), trimmed(row.value(QStringLiteral("serial"))))
            .order_by(QStringLiteral("serial"));
        const routines::record_set found = q.rows();
        std::vector<QVariantList> matched;
        // Positions follow the select above: 1 is the number, 6 the party.
        for (const QVariantList& c : found.rows())
            matched.push_back({trimmed(c.value(1)), trimmed(c.value(6))});
        const auto sums = contract_sums(years, company, matched, t);
        std::vector<QVariantList> out;
        for (const QVariantList& c : found.rows()) {
            // A contract without an entry in the sums shows 0 for both figures.
            const auto s = sums.find(kit::match_key({c.value(1), c.value(6)}));
            const qint64 collected = s == sums.end() ? 0 : s->second.collected;
            const qint64 performed = s == sums.end() ? 0 : s->second.performed;
            const qint64 money = c.value(4).toLongLong();
            // Ten values in the order of the ten columns declared above. The eighth is the
            // remainder: a contract of 1000 with 400 performed shows 600.
            out.push_back({c.value(0), trimmed(c.value(1)), trimmed(c.value(2)), trimmed(c.value(3)), money, collected,
                           performed, money - performed, trimmed(c.value(5)), trimmed(c.value(6))});
        }
        return out;
    };
    return d;
}

// Joins the second to fourth columns of the bank row; the first is the serial that the account is
// looked up by. Blank parts keep their comma, so A, blank and 77 give "A,,77".
QString account_text(const QVariantList& bank)
{
    return QStringList{trimmed(bank.value(1)), trimmed(bank.value(2)), trimmed(bank.value(3))}.join(QLatin1Char(','));
}

// Both variants are built at the first call and returned by reference. The values stand in the
// order in which the struct declares its fields, so a new field in the middle needs a new value
// here too.
const party_twin& twin(bool sale)
{
    static const party_twin s{QStringLiteral("gharar_sale_person"), QStringLiteral("گزارش تفصيلي خريداران & قراردادها"),
                              QStringLiteral("فروش"), QStringLiteral("money_res"), 1, {1, 3}, true};
    static const party_twin p{QStringLiteral("gharar_kharid_person"), QStringLiteral("گزارش تفصيلي فروشندگان & قراردادها"),
                              QStringLiteral("خريد"), QStringLiteral("money_pay"), 2, {2, 4}, false};
    return sale ? s : p;
}

// Builds one print of a grid. Prints of the main list show the period's dates; prints of the other
// grids show whose rows they are instead, and on request which contract.
kit::report_print party_print(const party_twin& t, const QString& grid, const QString& suffix, const QString& title,
                              const QString& subtitle, std::vector<report_column> columns, bool contract_echoes)
{
    kit::report_print p;
    p.grid = grid;
    // The form's name is the base with the suffix, as in gharar_SALE_PERSON4_rep. The layout file
    // is named apart where its letter case differs from the form's: for sales with the suffix
    // 5_rep, for purchases with the suffixes other than 5_rep and 7_rep.
    p.form = (t.sale ? QStringLiteral("gharar_SALE_PERSON") : QStringLiteral("gharar_kharid_PERSON")) + suffix;
    p.title_key = t.sale ? QStringLiteral("GHARAR_SALE_PERSON") : QStringLiteral("GHARAR_KHARID_PERSON");
    // The layout files keep their own names.
    if (t.sale && suffix == QLatin1String("5_rep"))
        p.layout_file = QStringLiteral("gharar_sale_PERSON5_rep");
    else if (!t.sale && suffix != QLatin1String("5_rep") && suffix != QLatin1String("7_rep"))
        p.layout_file = QStringLiteral("gharar_KHARID_PERSON") + suffix;
    p.title = title;
    p.subtitle = subtitle;
    p.columns = std::move(columns);
    // The main list ends here with its two date labels. It is the list of parties itself, so no
    // single party is printed above it.
    if (grid == QLatin1String("SSDBGrid1")) {
        p.first_label = QStringLiteral(":از تاريخ قرارداد ");
        p.second_label = QStringLiteral(":تا تاريخ قرارداد ");
        return p;
    }
    // The dates are switched off and the party's code and name are taken from the main list, where
    // party_report derives `person` and `person_name` for its rows.
    p.echo_dates = false;
    p.echoes = {{QStringLiteral("mPERSON"), t.sale ? QStringLiteral(": کد خريدار ") : QStringLiteral(": کد فروشنده "),
                 QStringLiteral("SSDBGrid1"), QStringLiteral("person")},
                {QStringLiteral("mPERSON_NAME"), t.sale ? QStringLiteral(": نام خريدار") : QStringLiteral(": نام فروشنده"),
                 QStringLiteral("SSDBGrid1"), QStringLiteral("person_name")}};
    // Asked for by the prints of goods, documents and invoices, whose grids follow one contract.
    // The contract list itself does without it, as it holds many contracts.
    if (contract_echoes) {
        p.echoes.push_back({QStringLiteral("MGHARAR"), QStringLiteral(": شماره قرارداد"), QStringLiteral("SSDBGrid2"),
                            QStringLiteral("number")});
        p.echoes.push_back({QStringLiteral("MGHARAR_DATE"), QStringLiteral(": تاريخ قرارداد"), QStringLiteral("SSDBGrid2"),
                            QStringLiteral("date")});
    }
    return p;
}

// A quantity column with its total switched on; the flag is set after the braces, which give just
// the name, the caption, the kind and the width.
report_column summed_quantity(const QString& name, const QString& caption)
{
    report_column c{name, caption, report_shows::quantity, 1300};
    c.total = true;
    return c;
}

std::vector<kit::report_print> party_prints(const party_twin& t)
{
    const QString party_title = t.sale ? QStringLiteral("گزارش وضعيت خريداران") : QStringLiteral("گزارش وضعيت فروشندگان");
    const QString money = t.money;
    // The purchase print opens with a serial column that the sale print lacks, so the list is put
    // together in two steps.
    std::vector<report_column> invoice_columns;
    if (!t.sale)
        invoice_columns.push_back({QStringLiteral("serial"), QStringLiteral("سريال"), report_shows::text, 900});
    invoice_columns.insert(invoice_columns.end(),
                           {{QStringLiteral("factor"), QStringLiteral("فاكتور"), report_shows::text, 900},
                            {QStringLiteral("date"), QStringLiteral("تاريخ"), report_shows::text, 1100},
                            {QStringLiteral("part"), QStringLiteral("كد كالا"), report_shows::text, 1000},
                            {QStringLiteral("part_name"), QStringLiteral("نام كالا"), report_shows::text, 2200},
                            {QStringLiteral("stock_name"), QStringLiteral("انبار"), report_shows::text, 1300},
                            summed_quantity(QStringLiteral("quantity"), QStringLiteral("تعداد")),
                            summed_quantity(QStringLiteral("fee"), QStringLiteral("في")),
                            {QStringLiteral("amount"), QStringLiteral("مبلغ"), report_shows::amount, 1500}});
    // One print for each of five grids. The grid names must be those of the main list and the
    // details set up in party_report, and a column name must be one that the grid's rows carry;
    // the collected or paid column goes by the name in `money`.
    return {
        party_print(t, QStringLiteral("SSDBGrid1"), QStringLiteral("_rep"),
                    t.sale ? QStringLiteral("گزارش تفصيلي خريداران") : QStringLiteral("گزارش تفصيلي فروشندگان"), QString(),
                    {{QStringLiteral("person"), t.sale ? QStringLiteral("کد خريدار") : QStringLiteral("کد فروشنده"),
                      report_shows::text, 1000},
                     {QStringLiteral("person_name"), t.sale ? QStringLiteral("نام خريدار") : QStringLiteral("نام فروشنده"),
                      report_shows::text, 2500},
                     {QStringLiteral("money"), QStringLiteral("مبلغ قرارداد ها"), report_shows::amount, 1500},
                     {money, t.sale ? QStringLiteral(" جمع مبلغ دريافتي") : QStringLiteral(" جمع مبلغ پرداختي"),
                      report_shows::amount, 1500},
                     {QStringLiteral("money_tahod"), QStringLiteral(" جمع تعهد انجام شده"), report_shows::amount, 1500},
                     {QStringLiteral("mandeh"), QStringLiteral("جمع مانده تعهد"), report_shows::amount, 1500}},
                    false),
        party_print(t, QStringLiteral("SSDBGrid2"), QStringLiteral("2_rep"), party_title, QStringLiteral("ليست قراردادها"),
                    {{QStringLiteral("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1100},
                     {QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1000},
                     {QStringLiteral("mozoh"), QStringLiteral("موضوع قرارداد"), report_shows::text, 1800},
                     {QStringLiteral("situation"), QStringLiteral("وضعيت"), report_shows::text, 1000},
                     {QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1300},
                     {money, t.sale ? QStringLiteral("مبلغ دريافتي") : QStringLiteral("مبلغ پرداختي"),
                      report_shows::amount, 1300},
                     {QStringLiteral("money_tahod"), QStringLiteral("تعهد انجام شده"), report_shows::amount, 1300},
                     {QStringLiteral("mandeh"), QStringLiteral("مانده تعهد"), report_shows::amount, 1300}},
                    false),
        party_print(t, QStringLiteral("SSDBGrid4"), QStringLiteral("4_rep"), party_title,
                    QStringLiteral("ليست کالاهاي تحويلي"),
                    {{QStringLiteral("part"), QStringLiteral("کد کالا"), report_shows::text, 1200},
                     {QStringLiteral("part_name"), QStringLiteral("نام کالا"), report_shows::text, 3000},
                     summed_quantity(QStringLiteral("quantity"), QStringLiteral("تعداد قرارداد")),
                     summed_quantity(QStringLiteral("quantity_res"), QStringLiteral("تعداد تحويلي")),
                     summed_quantity(QStringLiteral("quantity_return"), QStringLiteral("تعداد برگشت خورده"))},
                    true),
        party_print(t, QStringLiteral("SSDBGrid5"), QStringLiteral("5_rep"),
                    t.sale ? QStringLiteral("گزارش وضعيت خريدارن") : party_title,
                    t.sale ? QStringLiteral("ليست اسناد دريافتي") : QStringLiteral("ليست اسناد پرداختي"),
                    {{QStringLiteral("serial"), QStringLiteral("سند"), report_shows::text, 800},
                     {QStringLiteral("no"), QStringLiteral("نوع"), report_shows::text, 900},
                     {QStringLiteral("resead_date"), QStringLiteral("سررسيد"), report_shows::text, 1000},
                     {QStringLiteral("bank_name"), QStringLiteral("حساب"), report_shows::text, 2000},
                     {QStringLiteral("babat"), QStringLiteral("بابت"), report_shows::text, 1800},
                     {QStringLiteral("situation"), QStringLiteral("وضعيت چك"), report_shows::cheque_state, 1100},
                     {money, t.sale ? QStringLiteral("مبلغ دريافت") : QStringLiteral("مبلغ پرداخت"),
                      report_shows::amount, 1400}},
                    true),
        party_print(t, QStringLiteral("SSDBGrid7"), QStringLiteral("7_rep"), party_title,
                    t.sale ? QStringLiteral("ليست فاکتورهاي فروش") : QStringLiteral("ليست فاکتورهاي خريد"),
                    invoice_columns, true),
    };
}

// Starts from the common contract report and puts parties in place of contracts. The pieces above
// meet here: parties_of gives the rows, party_sums fills their figures, and the details and prints
// hang on the grid names.
kit::report_decl party_report(const party_twin& t)
{
    kit::report_decl d = contract_report_decl();
    d.form_name = t.form;
    d.caption = t.caption;
    d.span = contract_span;
    d.year_grid = QStringLiteral("SSDBGrid6");
    // `char_name` is read by parties_of and also declared below as a hidden column.
    d.letter_column = QStringLiteral("char_name");
    d.letter_grid = QStringLiteral("SSDBGrid3");
    d.keep_computed = true;
    // A party brings all its contracts' figures: a page of fewer parties.
    d.page_size = 25;
    d.row_form_grid = QStringLiteral("SSDBGrid2");
    // The struct is captured by copy, because the declaration keeps the function after this
    // builder has returned.
    d.rows = [t](const store::login& who, const kit::report_request& r) { return parties_of(who, t, r); };
    // The sums depend on the boxes of the run, so they come from a fill that is handed the request
    // and not from figures by contract.
    d.run_fills = {party_sums(t)};
    // The rows come from the party file, where the code is called `serial`. It is given again as
    // `person`, the name that the grid column and the prints' headings use.
    d.derived = {{QStringLiteral("person"), [](const QVariantMap& row) {
                      return QVariant(trimmed(row.value(QStringLiteral("serial"))));
                  }},
                 {QStringLiteral("person_name"), [](const QVariantMap& row) {
                      return QVariant(person_title(row.value(QStringLiteral("family")), row.value(QStringLiteral("name")),
                                                  row.value(QStringLiteral("laghab"))));
                  }}};
    // The remainder falls below zero when more was performed than the party's contracts amount to,
    // for example 300 performed on contracts of 250.
    d.red_when_negative = QStringLiteral("mandeh");
    d.columns = {{QStringLiteral("person"), t.sale ? QStringLiteral("کد خريدار") : QStringLiteral("كد فروشنده"),
                  report_shows::text, 900},
                 {QStringLiteral("person_name"), t.sale ? QStringLiteral("نام خريدار") : QStringLiteral("نام فروشنده"),
                  report_shows::text, 2400},
                 {QStringLiteral("money"), QStringLiteral("جمع قراردادها"), report_shows::amount, 1400},
                 {t.money, t.sale ? QStringLiteral("جمع دريافتها") : QStringLiteral("جمع پرداختها"), report_shows::amount, 1400},
                 {QStringLiteral("money_tahod"), QStringLiteral("جمع تعهدات انجام شده"), report_shows::amount, 1400},
                 {QStringLiteral("mandeh"), QStringLiteral("جمع مانده تعهدات"), report_shows::amount, 1400},
                 {QStringLiteral("char_name"), QStringLiteral("char_name"), report_shows::text, 0, true},
                 {QStringLiteral("no_person"), QStringLiteral("no_person"), report_shows::text, 0, true}};
    // The order of this list is relied on below. The first three entries, documents, invoices and
    // goods, are made to follow the contract list, and the fourth is that list itself, which keeps
    // following the party. A new detail must go after them, or the indexes have to change with it.
    d.details = {treasury_with_accounts(QStringLiteral("SSDBGrid5"),
                                        t.sale ? QStringLiteral("اسناد دريافتي") : QStringLiteral("اسناد پرداختي"), t.money,
                                        t.treasury, false, t.sale ? QStringLiteral("سند") : QStringLiteral("شماره")),
                 invoice_lines(t.invoice, t.sale ? QStringLiteral("فاكتورهاي فروش ") : QStringLiteral("فاكتورهاي خريد ")),
                 delivered_goods(t.invoice, QStringLiteral("كالاهاي تحويل شده")), party_contracts(t)};
    // The contract's documents follow the contract list; the invoice lines
    // stand in a grid of this screen's name.
    for (size_t i = 0; i < 3; ++i)
        d.details[i].follows = QStringLiteral("SSDBGrid2");
    // Index 1 is the invoice lines; the print for invoices looks for them under this grid name.
    d.details[1].grid = QStringLiteral("SSDBGrid7");
    // Comes from the same struct, so the prints carry the same money column name as the lists.
    d.prints = party_prints(t);
    return d;
}

} // namespace

// Lists the treasury documents of one contract and party with the bank account written out. Go by
// the code for `state_first`: when it is true, `babat` stands before the state, and when false the
// state comes first. The flag is used both for the columns and for the values of a row, and the
// two must agree.
kit::report_detail treasury_with_accounts(const QString& grid, const QString& tab, const QString& money_column,
                                          const QVariantList& kinds, bool state_first, const QString& serial_caption)
{
    kit::report_detail d;
    d.grid = grid;
    d.tab = tab;
    const report_column babat{QStringLiteral("babat"), QStringLiteral("بابت"), report_shows::text, 1500};
    const report_column state{QStringLiteral("situation"), QStringLiteral("وضعيت"), report_shows::cheque_state, 1200};
    // Nine columns, matched by position with the nine values that are pushed for each document.
    d.columns = {{QStringLiteral("serial"), serial_caption, report_shows::text, 800},
                 {QStringLiteral("no"), QStringLiteral("نوع"), report_shows::text, 900},
                 {QStringLiteral("date"), QStringLiteral("تاريخ"), report_shows::text, 1100},
                 {QStringLiteral("resead_date"), QStringLiteral("سر رسيد"), report_shows::text, 1100},
                 {QStringLiteral("bank_name"), QStringLiteral("حساب"), report_shows::text, 1700},
                 state_first ? babat : state,
                 state_first ? state : babat,
                 {money_column, QStringLiteral("مبلغ"), report_shows::amount, 1500},
                 {QStringLiteral("person"), QStringLiteral("person"), report_shows::text, 0, true}};
    // Takes the contract's number and party from the current row, so the list it follows must
    // carry `number` and `person`. The current connection is not used; the documents are read from
    // the years. The captures are copies, as the function outlives this call.
    d.rows = [money_column, kinds, state_first](connection&, kit::report_years& years, short company,
                                                const QVariantMap& row) {
        const QString number = trimmed(row.value(QStringLiteral("number")));
        const QString party = trimmed(row.value(QStringLiteral("person")));
        std::vector<QVariantList> out;
        years.each([&](const QString&, connection& conn) {
            // Keeps to final documents of the given kinds with `batel` 0. The contract is told by
            // number and party together, not by the number alone.
            store::declared_query q(conn, QStringLiteral("nagad_sanad"));
            q.select({QStringLiteral("serial"), QStringLiteral("no"), QStringLiteral("date"),
                      QStringLiteral("resead_date"), QStringLiteral("bank"), QStringLiteral("situation"),
                      QStringLiteral("babat"), money_column})
                .equal(QStringLiteral("company"), company)
                .in_list(QStringLiteral("no_sanad"), kinds)
                .equal(QStringLiteral("final"), QStringLiteral("1"))
                .equal(QStringLiteral("batel"), 0)
                .equal(QStringLiteral("gharar"), number)
                .equal(QStringLiteral("person"), party)
                .order_by(QStringLiteral("date"))
                .order_by(QStringLiteral("serial"));
            const routines::record_set docs = q.rows();
            // Leaves this year only and goes on with the next; a year without documents needs no
            // read of accounts.
            if (docs.empty())
                return;
            // The accounts are read from the same year as the documents, each distinct one once,
            // and matched by their trimmed serial.
            store::declared_query banks(conn, QStringLiteral("nagad_bank"));
            banks.select({QStringLiteral("serial"), QStringLiteral("bank"), QStringLiteral("shoab"),
                          QStringLiteral("num_hasab")})
                .equal(QStringLiteral("company"), company)
                .in_list(QStringLiteral("serial"), distinct_column(docs.rows(), 4));
            QHash<QString, QString> accounts;
            const routines::record_set found = banks.rows();
            for (const QVariantList& b : found.rows())
                accounts.insert(trimmed(b.value(0)), account_text(b));
            for (const QVariantList& r : docs.rows()) {
                const auto account = accounts.constFind(trimmed(r.value(4)));
                // A document whose bank serial has no account in that year is left out of the
                // list.
                if (account == accounts.constEnd())
                    continue;
                const QVariant babat = trimmed(r.value(6));
                // The positions are those of the select: 4 was the bank serial, replaced here by
                // the account's text, 5 is the state and 7 the money. The state is passed on as
                // read, for the column that shows it as a cheque state.
                out.push_back({r.value(0), trimmed(r.value(1)), trimmed(r.value(2)), trimmed(r.value(3)), *account,
                               state_first ? babat : r.value(5), state_first ? r.value(5) : babat, r.value(7), party});
            }
        });
        // Each year comes in date order, but the years are joined one after another, so the whole
        // is sorted again. Dates are compared as text. The sort is stable, so documents of one
        // date keep the order of the years and, within a year, of their serials.
        std::stable_sort(out.begin(), out.end(), [](const QVariantList& a, const QVariantList& b) {
            return a.value(2).toString() < b.value(2).toString();
        });
        return out;
    };
    return d;
}

// Built at the first call and kept, so the reference stays valid after registration.
const kit::report_decl& sale_party_report()
{
    static const kit::report_decl d = party_report(twin(true));
    return d;
}

const kit::report_decl& purchase_party_report()
{
    static const kit::report_decl d = party_report(twin(false));
    return d;
}

// Passes both declarations on; calling it is what builds them if nothing has asked for them
// before.
void register_party_reports()
{
    kit::register_report(sale_party_report());
    kit::register_report(purchase_party_report());
}

} // namespace kavon::contracts
