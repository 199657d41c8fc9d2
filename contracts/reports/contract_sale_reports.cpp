/*
 * Builds two report declarations over the sale contracts and hands them to the report registry:
 * one lists the purchase lines quoting a contract, the other sets a contract's money against its
 * issue cost. A declaration is mostly data plus callbacks, so the queries run when a callback is
 * called, not when it is built. For the purchase detail, control goes from the row callback to
 * purchase_lines, which visits the fiscal years, and from there to lines_of_year, which reads one
 * year and joins it in memory. The profit rows come from profit_contracts, which picks between two
 * equivalent queries.
 */
#include "contracts/reports/contract_sale_reports.h"
#include "contracts/field_names.h"

#include <QHash>
#include <algorithm>

#include "contracts/reports/contract_reports.h"
#include "contracts/reports/contract_status_details.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "kit/report/report_screen.h"
#include "services/data/decimal.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

// The names of a code table's rows (`stock_part` by `number`, `stock_stock`
// by `serial`) of the company, by trimmed code.
QHash<QString, QString> names_of(connection& conn, const QString& table, const QString& code, short company,
                                 const QVariantList& codes)
{
    QHash<QString, QString> out;
    // With no codes there is nothing to look up, so the table is not queried and the `in_list`
    // below is never given an empty list.
    if (codes.isEmpty())
        return out;
    store::declared_query q(conn, table);
    q.select({code, latin_name("name")}).equal(latin_name("company"), company).in_list(code, codes);
    const routines::record_set rows = q.rows();
    // Codes are trimmed here, so callers must look them up trimmed as well. If two rows trim to
    // the same code, the later one read replaces the earlier.
    for (const QVariantList& r : rows.rows())
        out.insert(r.value(0).toString().trimmed(), r.value(1).toString().trimmed());
    return out;
}

// A number as read: a whole one as a whole number, else its decimals kept.
QVariant as_number(const QVariant& v)
{
    return stored_number(v);
}

// One year's purchase lines quoting `number`, one row per line, in serial and `radif` order. The
// lines are read first, then the headers of just those serials, and the names last. The party is
// not tested, unlike in performed_lines: the header's person is the vendor and is only shown.
std::vector<QVariantList> lines_of_year(connection& conn, short company, const QString& number, const QString& year)
{
    store::declared_query lines(conn, latin_name("sale_book_radif"));
    lines.select({latin_name("serial"), latin_name("part"), latin_name("quantity"), latin_name("fee"), latin_name("amount")})
        .equal(latin_name("company"), company)
        .equal(latin_name("no_sanad"), 2)
        .equal(latin_name("gharar"), number)
        .order_by(latin_name("serial"))
        .order_by(latin_name("radif"));
    const routines::record_set found = lines.rows();
    std::vector<QVariantList> out;
    // A year without a quoting line ends here after a single query, and the header query below
    // always has serials to ask for.
    if (found.empty())
        return out;
    // The invoices that count, with their number, date, warehouse and vendor.
    store::declared_query invoices(conn, latin_name("sale_book"));
    // The order of these columns matters: the code below reads them by position, 0 serial, 1
    // number, 2 date, 3 warehouse, 4 vendor.
    invoices.select({latin_name("serial"), latin_name("factor"), latin_name("date"), latin_name("stock"), latin_name("person")})
        .equal(latin_name("company"), company)
        .equal(latin_name("no_sanad"), 2)
        .equal(latin_name("final"), 1)
        .equal(latin_name("batel"), 0)
        .equal(latin_name("by_pass"), 0)
        .in_list(latin_name("serial"), distinct_texts(found.rows(), 0));
    const routines::record_set heads = invoices.rows();
    // Keyed by the serial as an integer, so a line finds its header whatever type or padding the
    // two tables give the serial.
    QHash<qint64, QVariantList> head;
    for (const QVariantList& h : heads.rows())
        head.insert(h.value(0).toLongLong(), h);
    // The three lookups are made once for the year's distinct codes rather than once per line.
    // Part codes come from the lines, warehouse and vendor codes from the headers that passed the
    // conditions.
    const QHash<QString, QString> parts = names_of(conn, latin_name("stock_part"), latin_name("number"), company, distinct_texts(found.rows(), 1));
    const QHash<QString, QString> stocks = names_of(conn, latin_name("stock_stock"), latin_name("serial"), company, distinct_texts(heads.rows(), 3));
    const QHash<QString, party_name> vendors = party_names(conn, company, distinct_texts(heads.rows(), 4));
    for (const QVariantList& r : found.rows()) {
        const auto h = head.constFind(r.value(0).toLongLong());
        // The line's invoice did not pass the conditions above. If serials 14 and 15 quote the
        // contract and 15 is void, only 14 is in `head` and the lines of 15 are dropped here.
        if (h == head.constEnd())
            continue;
        const QString part = r.value(1).toString().trimmed();
        // The eleven values stand in the order of the columns declared in purchase_detail, so a
        // column added or moved there must be changed here too. Position 1, the serial, is also
        // the sort key in purchase_lines. A code without a name row gives an empty name and the
        // line is still listed.
        out.push_back({year, r.value(0).toLongLong(), h->value(1).toString().trimmed(), h->value(2).toString().trimmed(),
                       part, parts.value(part), stocks.value(h->value(3).toString().trimmed()),
                       vendors.value(h->value(4).toString().trimmed()).name, as_number(r.value(2)),
                       as_number(r.value(3)), r.value(4).toLongLong()});
    }
    return out;
}

kit::report_detail purchase_detail()
{
    kit::report_detail d;
    d.grid = latin_name("SSDBGrid2");
    d.tab = QStringLiteral("ريز خريد");
    d.columns = {{latin_name("year"), QStringLiteral("سال"), report_shows::text, 600, true},
                 {latin_name("serial"), QStringLiteral("سريال فاكتور"), report_shows::text, 900},
                 {latin_name("factor"), QStringLiteral("فاكتور"), report_shows::text, 900},
                 {latin_name("date"), QStringLiteral("تاريخ"), report_shows::text, 1100},
                 {latin_name("part"), QStringLiteral("كد كالا"), report_shows::text, 1200},
                 {latin_name("part_name"), QStringLiteral("نام كالا"), report_shows::text, 2500},
                 {latin_name("stock_name"), QStringLiteral("انبار"), report_shows::text, 1500},
                 {latin_name("person_name"), QStringLiteral("فروشنده"), report_shows::text, 2000, true},
                 {latin_name("quantity"), QStringLiteral("تعداد"), report_shows::quantity, 1000},
                 {latin_name("fee"), QStringLiteral("في"), report_shows::quantity, 1200},
                 {latin_name("amount"), QStringLiteral("مبلغ"), report_shows::amount, 1500}};
    // The connection passed in is left unused, since the purchases of a contract may lie in
    // several fiscal years and are reached through `years`. The number is trimmed because it is
    // matched by equality.
    d.rows = [](connection&, kit::report_years& years, short company, const QVariantMap& row) {
        return purchase_lines(years, company, row.value(latin_name("number")).toString().trimmed());
    };
    return d;
}

kit::report_decl make_purchase_details()
{
    kit::report_decl d = contract_report_decl();
    d.form_name = latin_name("gharar_sale_kharid");
    d.caption = QStringLiteral("گزارش ريز خريد براي قراردادهاي فروش & قراردادها");
    d.span = contract_span;
    d.rows = [](const store::login& who, const kit::report_request& r) {
        // `mozoh` is not among the columns contracts_of selects by itself, so it is asked for here
        // to fill the subject column below.
        return contracts_of(who, QStringLiteral("فروش"), r, {latin_name("mozoh")});
    };
    d.lookups = {party_lookup()};
    // `person_name` and `no_person` come from the party lookup, not from the contract query. The
    // two columns of width 0 carry the party's code and kind in the row without taking room.
    d.columns = {{latin_name("serial"), latin_name("serial"), report_shows::text, 700, true},
                 {latin_name("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                 {latin_name("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                 {latin_name("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2500},
                 {latin_name("situation"), QStringLiteral("وضعيت"), report_shows::text, 1200},
                 {latin_name("mozoh"), QStringLiteral("موضوع قرارداد"), report_shows::text, 2500},
                 {latin_name("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500},
                 {latin_name("person"), latin_name("person"), report_shows::text, 0, true},
                 {latin_name("no_person"), latin_name("no_person"), report_shows::text, 0, true}};
    d.details = {purchase_detail()};
    d.prints = {{latin_name("SSDBGrid2"), latin_name("gharar_SALE_kharid_rep"), latin_name("GHARAR_SALE_KHARID"),
                 QStringLiteral("گزارش ريز خريد براي فاکتورهاي فروش"), false, QStringLiteral(":شماره قرارداد "),
                 QStringLiteral(":طرف قرارداد ")}};
    return d;
}

// The cost: the issue cost of the lines of final stock issues quoting the
// contract under its party, void ones too.
quoted_lines issue_cost_lines()
{
    // The 2 is the document kind in `stock_book`, and `final` is the one further condition. Adding
    // a test on void documents here would change the cost of contracts already reported.
    return {latin_name("stock_book_radif"), latin_name("stock_book"), latin_name("O_fee"), 2, [](store::declared_query& q) { q.equal(latin_name("final"), 1); }};
}

// The sale contracts a profit run lists. A period holding many of them is
// tested on each contract along the serials, as the first page then comes
// within a few pages' worth of contracts; a narrow one is found through
// the dates. Which one is told by the first contracts along the serials:
// when eight pages' worth of them hold a page of the period, walking finds
// the page sooner than reading every contract of the period by date.
store::declared_query profit_contracts(const store::login& who, const kit::report_request& r, int page)
{
    const QString kind = QStringLiteral("فروش");
    const auto period = std::find_if(r.extra.begin(), r.extra.end(), [](const kit::search_condition& c) {
        return c.what == kit::search_condition::kind::range && c.column == latin_name("date");
    });
    if (period == r.extra.end())
        return contracts_of(who, kind, r);
    // A copy of the request without its period; the other conditions stay, so the sample below is
    // drawn from the contracts that the boxes really select.
    kit::report_request rest = r;
    rest.extra.erase(rest.extra.begin() + (period - r.extra.begin()));
    store::declared_query walked = contracts_of(who, kind, rest);
    // The sample is a copy, so its single column and its limit do not touch `walked`, which may be
    // returned as the report's query.
    store::declared_query first = walked;
    first.select({latin_name("date")}).limit(page * 8);
    const QString from = period->value.toString(), to = period->to.toString();
    int held = 0;
    const routines::record_set read = first.rows();
    for (const QVariantList& row : read.rows()) {
        const QString date = row.value(0).toString();
        // Both ends are inclusive and a null end is open. The dates are compared as text, which is
        // right only while they are written so that text order is date order.
        if ((period->value.isNull() || date >= from) && (period->to.isNull() || date <= to))
            ++held;
    }
    // With a page of 50, up to 400 contracts are sampled: 49 inside the period lead to the search
    // by date, 50 to the walk. Fewer contracts than a page in all also end here.
    if (held < page)
        return contracts_of(who, kind, r);
    // The period was taken out for the sample and has to be put back, or contracts outside it
    // would be listed.
    walked.range_row_tested(latin_name("date"), period->value, period->to);
    return walked;
}

kit::report_decl make_profit()
{
    kit::report_decl d = contract_report_decl();
    d.form_name = latin_name("gharar_sale_sood");
    d.caption = QStringLiteral("گزارش سود و زيان قراردادهاي فروش & قراردادها ");
    d.date_label = QStringLiteral("از تاريخ قرارداد");
    d.span = contract_span;
    d.period_rule = 1;   // from the first contract date to the last
    d.run_at_opening = false;
    d.party_button = false;
    // The page size is copied when the lambda is made, so a `page_size` set on the declaration
    // after this point would not reach profit_contracts.
    d.rows = [page = d.page_size](const store::login& who, const kit::report_request& r) {
        return profit_contracts(who, r, page);
    };
    d.lookups = {party_lookup()};
    // The profit is the contract's money less `fee`; `tahod`, the invoiced sum, is shown beside it
    // but takes no part. Money 1000 with cost 700 leaves 300, while cost 1200 leaves -200, shown
    // in red as 200.
    d.figures = {quoted_line_figure(latin_name("fee"), issue_cost_lines()), performed_figure(latin_name("tahod"), 1)};
    d.derived = {remainder(latin_name("fee"))};
    d.red_when_negative = latin_name("mandeh");
    d.columns = {{latin_name("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                 {latin_name("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                 {latin_name("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2500},
                 {latin_name("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500},
                 {latin_name("tahod"), QStringLiteral("جمع فاكتورها"), report_shows::amount, 1500},
                 {latin_name("fee"), QStringLiteral("قيمت تمام شده"), report_shows::amount, 1500},
                 // A loss shows in red without its sign.
                 {latin_name("mandeh"), QStringLiteral("سود و زيان"), report_shows::absolute_amount, 1500},
                 {latin_name("serial"), latin_name("serial"), report_shows::text, 0, true},
                 {latin_name("person"), latin_name("person"), report_shows::text, 0, true}};
    d.totals = {{latin_name("sum_money"), QStringLiteral("جمع مبلغ قرارداد"), latin_name("money")},
                {latin_name("sum_tahod"), QStringLiteral("جمع فاكتورها"), latin_name("tahod")},
                {latin_name("sum_fee"), QStringLiteral("جمع قيمت تمام شده"), latin_name("fee")},
                {latin_name("sum_mandeh"), QStringLiteral("جمع سود و زيان"), latin_name("mandeh")}};
    d.prints = {{latin_name("SSDBGrid1"), latin_name("gharar_SALE_SOOD_rep"), latin_name("GHARAR_SALE_SOOD"),
                 QStringLiteral("گزارش سود و زيان قراردادهاي فروش"), true, QStringLiteral(":از تاريخ قرارداد "),
                 QStringLiteral(":تا تاريخ قرارداد ")}};
    return d;
}

} // namespace

// Collects the lines of every year that can be reached. A year without a connection is passed
// over, and the rest are still read.
std::vector<QVariantList> purchase_lines(kit::report_years& years, short company, const QString& number)
{
    std::vector<QVariantList> out;
    for (const QString& year : years.years()) {
        connection* conn = years.at(year);
        if (!conn)
            continue;
        try {
            // lines_of_year returns its whole result before the first row is moved, so a year
            // whose query fails adds no partial rows.
            for (QVariantList& r : lines_of_year(*conn, company, number, year))
                out.push_back(std::move(r));
        } catch (const db_error&) {
            // A database error is recorded against its year and the loop goes on; other exceptions
            // pass to the caller.
            years.fail(year);
        }
    }
    // Sorts by serial across the years. Being stable, it keeps lines of one serial in year order,
    // then in `radif` order: serial 12 found in two years shows the year visited first, its lines
    // together.
    std::stable_sort(out.begin(), out.end(),
                     [](const QVariantList& a, const QVariantList& b) { return a.value(1).toLongLong() < b.value(1).toLongLong(); });
    return out;
}

const kit::report_decl& purchase_details_report()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and every caller gets the same declaration.
    static const kit::report_decl d = make_purchase_details();
    return d;
}

const kit::report_decl& profit_report()
{
    static const kit::report_decl d = make_profit();
    return d;
}

void register_sale_reports()
{
    kit::register_report(purchase_details_report());
    kit::register_report(profit_report());
}

} // namespace kavon::contracts
