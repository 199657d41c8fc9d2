/*
 * Builds the declarations of the status screens for sale, purchase, production and service
 * contracts, and supplies the row query, party lookup, remainder and money figures they are
 * assembled from. A screen's rows come from contracts_of, narrowed by contract_conditions;
 * party_lookup then adds the party, the figures add the sums matched on contract number and party,
 * and remainder subtracts one of those sums from the contract money. Each figure can be read for a
 * page, totalled or swept, and its ways share the same row filters so that they agree.
 * register_contract_reports hands these screens and the other contract reports to the kit.
 */
#include "contracts/reports/contract_reports.h"

#include "contracts/reports/contract_analysis_reports.h"
#include "contracts/reports/contract_book.h"
#include "contracts/reports/contract_money_reports.h"
#include "contracts/reports/contract_party_reports.h"
#include "contracts/reports/contract_report_tree.h"
#include "contracts/reports/contract_sale_reports.h"
#include "contracts/reports/contract_schedule_reports.h"
#include "contracts/reports/contract_status_details.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "database/store/keyed_line_sums.h"
#include "database/store/register_store.h"
#include "kit/report/report_screen.h"
#include "kit/report/report_side_read.h"
#include "services/data/decimal.h"
#include "services/data/text_helpers.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

} // namespace

// The first and last dates of the company's contracts.
std::optional<kit::date_span> contract_span(connection& conn, short company)
{
    // Reads one end of the span: the earliest date when last is false, the latest when it is true.
    // Rows holding the empty date or anything before it are skipped, otherwise an undated contract
    // would become the first date. Kind and the final flag are not tested, so the span covers
    // drafts and contracts of every kind.
    auto dated = [&](bool last) {
        store::declared_query q(conn, QStringLiteral("gharar_sanad"));
        q.select({QStringLiteral("date")}).equal(QStringLiteral("company"), company)
            .after(QStringLiteral("date"), empty_date_text).order_by(QStringLiteral("date"), last).limit(1);
        return q.scalar().toString().trimmed();
    };
    // With no dated contract the first read gives an empty text; the function then returns nothing
    // and spares the second query.
    const QString first = dated(false);
    if (first.isEmpty())
        return std::nullopt;
    return kit::date_span{first, dated(true)};
}

// The final contracts of `kind` the boxes select, by serial.
store::declared_query contracts_of(const store::login& who, const QString& kind, const kit::report_request& r,
                                   const QStringList& more)
{
    // The company, kind and final tests are fixed here; what the user chose arrives through
    // r.extra. kind is compared with the stored text of the column no, so callers must pass
    // exactly the stored wording.
    store::declared_query q(who.db(), QStringLiteral("gharar_sanad"));
    QStringList columns{QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("person"), QStringLiteral("money"),
                        QStringLiteral("date"), QStringLiteral("situation")};
    // Extra columns go after the six fixed ones, so the positions of the fixed ones stay the same
    // for every caller.
    columns << more;
    q.select(columns)
        .equal(QStringLiteral("company"), who.company)
        .equal(QStringLiteral("no"), kind)
        .equal(QStringLiteral("final"), QStringLiteral("1"));
    contract_conditions(q, who.company, r.extra);
    q.order_by(QStringLiteral("serial"));
    return q;
}

// Adds the user's conditions to q. Only the way a covering date range is applied differs; the
// range is still tested, so contracts with an empty date do not slip in through this branch.
void contract_conditions(store::declared_query& q, short company, const std::vector<kit::search_condition>& extra)
{
    // A period holding every contract date (the opening one) keeps most
    // contracts: tested on each row, so that the first page is read along
    // the serials (or a party's contracts along the party) instead of
    // every contract of the period sorted.
    std::vector<kit::search_condition> rest;
    for (const kit::search_condition& c : extra) {
        if (c.what == kit::search_condition::kind::range && c.column == QLatin1String("date")) {
            // The span costs up to two small queries and is read only when a date range is
            // present.
            const std::optional<kit::date_span> span = contract_span(q.conn(), company);
            const QString from = c.value.toString(), to = c.to.toString();
            // An open end counts as covering. With contracts from 1390/02/01 to 1393/11/30, a
            // range of 1390/01/01 to 1393/12/29 covers both ends and is tested on each row, while
            // one starting at 1391/01/01 misses the first contract and goes to rest. The
            // comparison is between texts, which orders dates rightly only when they are written
            // year first with fixed widths.
            if (span && (!c.value.isValid() || from <= span->first) && (!c.to.isValid() || to >= span->last)) {
                q.range_row_tested(QStringLiteral("date"), c.value, c.to);
                continue;
            }
        }
        // Reached by conditions on other columns, by date ranges that cut into the span, and by
        // any date range when the company has no dated contract.
        rest.push_back(c);
    }
    kit::apply_conditions(q, rest);
}

// Reads the parties of all given codes in one query and returns them by trimmed serial. Codes
// without a party row are simply absent from the result, so callers need a fallback.
QHash<QString, party_name> party_names(connection& conn, short company, const QVariantList& codes)
{
    QHash<QString, party_name> found;
    // No codes means no query, so in_list is never given an empty list.
    if (codes.isEmpty())
        return found;
    store::declared_query q(conn, QStringLiteral("file_person"));
    q.select({QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab"),
              QStringLiteral("no_person")})
        .equal(QStringLiteral("company"), company)
        .in_list(QStringLiteral("serial"), codes);
    const routines::record_set people = q.rows();
    // A null kind becomes 0, for which party_screen_of finds no screen.
    for (const QVariantList& p : people.rows())
        found.insert(p.value(0).toString().trimmed(),
                     {person_title(p.value(1), p.value(2), p.value(3)), p.value(4).isNull() ? 0 : p.value(4).toInt()});
    return found;
}

kit::report_decl contract_report_decl()
{
    // The common start of the contract declarations: set-up table, the contract form a row belongs
    // to with its right, and the choice of party screen. Callers fill in the rest on their own
    // copy.
    kit::report_decl d;
    d.setup_table = QStringLiteral("gharar_setup");
    d.row_form = QStringLiteral("gharar_sanad");
    d.row_form_right = QStringLiteral("menu_gharar_sanad");
    d.party_screen_of = party_screen_of;
    return d;
}

std::optional<kit::party_screen> party_screen_of(const QVariant& no_person)
{
    // Null, blank or non-numeric text converts to 0 and so falls through to no screen, just like
    // an unknown kind.
    const int kind = no_person.toString().trimmed().toInt();
    if (kind == 1)
        return kit::party_screen{QStringLiteral("FILE_real"), QStringLiteral("menu_file_real")};
    if (kind == 2)
        return kit::party_screen{QStringLiteral("FILE_unreal"), QStringLiteral("menu_file_unreal")};
    return std::nullopt;
}

// The party's name (family, name and title joined by blanks) and kind.
kit::report_lookup party_lookup()
{
    // The two names here and the two values pushed for each row must stay in the same order, since
    // they are paired by position.
    return {{QStringLiteral("person_name"), QStringLiteral("no_person")},
            [](connection& conn, short company, const routines::record_set& page) {
                // The page must carry a person column; a report using this lookup has to select
                // it, as contracts_of does.
                const int person = int(page.columns().indexOf(QStringLiteral("person")));
                // One query serves the whole page: the distinct codes are collected first, then
                // each row is answered from the hash.
                const QHash<QString, party_name> found = party_names(conn, company, distinct_texts(page.rows(), person));
                std::vector<QVariantList> out;
                for (const QVariantList& r : page.rows()) {
                    const party_name p = found.value(r.value(person).toString().trimmed());
                    // One entry is pushed for every page row, in page order, even when the party
                    // was not found. Skipping a row would shift the names of all rows after it.
                    out.push_back({p.name, p.kind});
                }
                return out;
            }};
}

// Declares the column mandeh as the contract money less the column `of`. The result may be
// negative: money 1000 with 1200 performed gives -200, which the screens here show in red through
// red_when_negative.
kit::report_derived remainder(const QString& of)
{
    return {QStringLiteral("mandeh"),
            [of](const QVariantMap& row) {
                const QVariant money = row.value(QStringLiteral("money")), done = row.value(of);
                // The type of the subtracted figure decides the arithmetic. A floating sum is
                // subtracted as double to keep its decimals; anything else goes through whole
                // amounts.
                if (done.typeId() == QMetaType::Double || done.typeId() == QMetaType::Float)
                    return QVariant(money.toDouble() - done.toDouble());
                // Both amounts are checked first, then subtracted in 128 bits so the difference
                // itself cannot overflow, and the result is checked again before it becomes a
                // stored amount.
                return QVariant(checked_amount(__int128(checked_amount(money, QStringLiteral("contract_report")))
                                                   - checked_amount(done, QStringLiteral("contract_report")),
                                               QStringLiteral("contract_report")));
            },
            {QStringLiteral("money"), of}};
}

namespace {

report_column shown_as(const QString& name, const QString& caption, report_shows shows = report_shows::text, int twips = 1200)
{
    return {name, caption, shows, twips};
}

// A hidden column has no width but is still part of the row, so that the screen can use its value,
// such as the person and no_person of the current contract.
report_column hidden(const QString& name)
{
    return {name, name, report_shows::text, 0, true};
}

// The print of the contract grid, echoing the period.
kit::report_print list_print(const QString& form, const QString& key, const QString& title,
                             std::vector<report_column> columns)
{
    kit::report_print p{QStringLiteral("SSDBGrid1"), form, key, title, true,
                        QStringLiteral(":از تاريخ قرارداد "), QStringLiteral(":تا تاريخ قرارداد ")};
    p.columns = std::move(columns);
    return p;
}

// The print of a detail grid, echoing the selected contract.
kit::report_print detail_print(const QString& grid, const QString& form, const QString& key, const QString& title,
                               const QString& subtitle, std::vector<report_column> columns)
{
    kit::report_print p{grid, form, key, title, false, QStringLiteral(":شماره قرارداد "), QStringLiteral(":طرف قرارداد "),
                        subtitle};
    p.columns = std::move(columns);
    return p;
}

// The printed treasury documents: `before_account` the columns printed
// right of the account, the rest after it.
std::vector<report_column> treasury_print_columns(const QString& money_column, bool sale, bool babat_first)
{
    // babat_first gives babat, state, account; otherwise the order is account, state, babat. The
    // serial, kind and due date lead in both cases and the money column comes last. sale affects
    // only the caption of the money column.
    std::vector<report_column> c{shown_as(QStringLiteral("serial"), QStringLiteral("سند"), report_shows::text, 800),
                                 shown_as(QStringLiteral("no"), QStringLiteral("نوع"), report_shows::text, 1000),
                                 shown_as(QStringLiteral("resead_date"), QStringLiteral("سررسيد"), report_shows::text, 1100)};
    const report_column babat = shown_as(QStringLiteral("babat"), QStringLiteral("بابت"), report_shows::text, 2200);
    const report_column state = shown_as(QStringLiteral("situation"), QStringLiteral("وضعيت چك"), report_shows::cheque_state);
    const report_column account = shown_as(QStringLiteral("bank_name"), QStringLiteral("حساب"), report_shows::text, 2200);
    if (babat_first)
        c.insert(c.end(), {babat, state, account});
    else
        c.insert(c.end(), {account, state, babat});
    c.push_back(shown_as(money_column, sale ? QStringLiteral("مبلغ دريافت") : QStringLiteral("مبلغ پرداخت"),
                         report_shows::amount, 1500));
    return c;
}

// The status screen of sale (invoice kind 1), purchase (2) or production
// (0) contracts.
kit::report_decl status_report(const QString& form, const QString& caption, const QString& kind,
                               const QString& collected_column, int invoice_kind)
{
    // invoice_kind drives the whole screen: 2 selects the purchase wording and paid documents, 0
    // the production variants, and any other value is handled as sale. Production shares the
    // received side with sale.
    const bool purchase = invoice_kind == 2;
    const bool production = invoice_kind == 0;
    const QString collected_caption = purchase ? QStringLiteral("مبلغ پرداختي") : QStringLiteral("مبلغ دريافتي");
    kit::report_decl d = contract_report_decl();
    d.form_name = form;
    d.caption = caption;
    d.span = contract_span;
    // kind is captured by value because the lambda is kept in the declaration and runs long after
    // this function has returned.
    d.rows = [kind](const store::login& who, const kit::report_request& r) { return contracts_of(who, kind, r); };
    d.lookups = {party_lookup()};
    // The same name serves as the figure's name and as the treasury column summed, so money_res or
    // money_pay must be a real column of nagad_sanad.
    d.figures = {collected_figure(collected_column, collected_column),
                 production ? produced_figure(QStringLiteral("money_tahod"))
                            : performed_figure(QStringLiteral("money_tahod"), invoice_kind)};
    // The remainder here is the work still owed, contract money less money_tahod, and not the
    // money still to be collected. A contract of 1000 with 400 performed and 700 collected shows
    // 600.
    d.derived = {remainder(QStringLiteral("money_tahod"))};
    d.red_when_negative = QStringLiteral("mandeh");
    d.columns = {hidden(QStringLiteral("serial")),
                 shown_as(QStringLiteral("number"), QStringLiteral("شماره قرارداد")),
                 shown_as(QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100),
                 shown_as(QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2500),
                 shown_as(QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500),
                 shown_as(collected_column, collected_caption, report_shows::amount, 1500),
                 shown_as(QStringLiteral("money_tahod"), QStringLiteral("تعهد انجام شده"), report_shows::amount, 1500),
                 shown_as(QStringLiteral("mandeh"), QStringLiteral("مانده تعهد"), report_shows::amount, 1500),
                 shown_as(QStringLiteral("situation"), QStringLiteral("وضعيت")),
                 hidden(QStringLiteral("person")),
                 hidden(QStringLiteral("no_person"))};
    const QString goods_tab = production ? QStringLiteral("كالاهاي تحويل شده ") : QStringLiteral("كالاهاي تحويل شده");
    // The schedule is given the same tab text as the goods. The trailing blank in the production
    // texts is part of the tab name, so trimming it in one place only would separate the two.
    d.details = {treasury_documents(collected_column, purchase ? QStringLiteral("اسناد پرداختي") : QStringLiteral("اسناد دريافتي"),
                                    purchase ? QVariantList{2, 4} : QVariantList{1, 3}),
                 production ? production_lines(QStringLiteral("اسناد انبار "))
                            : invoice_lines(invoice_kind, purchase ? QStringLiteral("فاكتورهاي خريد ")
                                                                   : QStringLiteral("فاكتورهاي فروش ")),
                 delivered_goods(invoice_kind, goods_tab), payment_schedule(goods_tab)};
    if (production)
        return d;   // the production screen prints nothing

    // The print key is the form name in capitals, for example GHARAR_SALE_SITUATION for
    // gharar_sale_situation.
    const QString key = form.toUpper();
    // The prefix is spelled apart from the form name because the sale prints carry SALE in
    // capitals. The grid number and _rep are appended to it, as in gharar_SALE_situation5_rep.
    const QString prefix = purchase ? QStringLiteral("gharar_kharid_situation") : QStringLiteral("gharar_SALE_situation");
    const QString title = purchase ? QStringLiteral("گزارش وضعيت قراردادهاي خريد") : QStringLiteral("گزارش وضعيت قراردادهاي فروش");
    std::vector<report_column> invoices{
        shown_as(QStringLiteral("factor"), QStringLiteral("فاكتور"), report_shows::text, 1000),
        shown_as(QStringLiteral("date"), QStringLiteral("تاريخ"), report_shows::text, 1100),
        shown_as(QStringLiteral("part"), QStringLiteral("كد كالا"), report_shows::text, 1100),
        shown_as(QStringLiteral("part_name"), QStringLiteral("نام كالا"), report_shows::text, 2000),
        shown_as(QStringLiteral("stock_name"), QStringLiteral("انبار"), report_shows::text, 1300),
        shown_as(QStringLiteral("quantity"), QStringLiteral("تعداد"), report_shows::quantity, 1000),
        shown_as(QStringLiteral("fee"), QStringLiteral("في"), report_shows::quantity, 1200),
        shown_as(QStringLiteral("amount"), QStringLiteral("مبلغ"), report_shows::amount, 1400)};
    // Only the purchase print carries the document serial, added as the last column.
    if (purchase)
        invoices.push_back(shown_as(QStringLiteral("serial"), QStringLiteral("سريال"), report_shows::text, 800));
    // The order matters: list, treasury documents, goods, invoices. The layout files and the
    // standard set-up flag are set afterwards by position, so a print inserted in between would
    // receive another print's layout.
    d.prints = {
        list_print(prefix + QStringLiteral("_rep"), key, title,
                   {shown_as(QStringLiteral("number"), QStringLiteral("شماره قرارداد")),
                    shown_as(QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100),
                    shown_as(QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2200),
                    shown_as(QStringLiteral("situation"), QStringLiteral("وضعيت"), report_shows::text, 1100),
                    shown_as(QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1400),
                    shown_as(QStringLiteral("money_tahod"), QStringLiteral("تعهد انجام شده"), report_shows::amount, 1400),
                    shown_as(collected_column, collected_caption, report_shows::amount, 1400),
                    shown_as(QStringLiteral("mandeh"), QStringLiteral("مانده تعهد"), report_shows::amount, 1400)}),
        detail_print(QStringLiteral("SSDBGrid5"), prefix + QStringLiteral("5_rep"), key, title,
                     purchase ? QStringLiteral("ليست اسناد پرداختي") : QStringLiteral("ليست اسناد دريافتي"),
                     treasury_print_columns(collected_column, !purchase, false)),
        detail_print(QStringLiteral("SSDBGrid4"), prefix + QStringLiteral("4_rep"), key, title,
                     QStringLiteral("ليست کالاهاي تحويلي"),
                     {shown_as(QStringLiteral("part"), QStringLiteral("کد کالا")),
                      shown_as(QStringLiteral("part_name"), QStringLiteral("نام کالا"), report_shows::text, 2500),
                      shown_as(QStringLiteral("quantity"), QStringLiteral("تعداد قرارداد"), report_shows::quantity),
                      shown_as(QStringLiteral("quantity_res"), QStringLiteral("تعداد تحويلي"), report_shows::quantity),
                      shown_as(QStringLiteral("quantity_return"), QStringLiteral("تعداد برگشت خورده"), report_shows::quantity)}),
        detail_print(QStringLiteral("SSDBGrid6"), prefix + QStringLiteral("6_rep"), key, title,
                     purchase ? QStringLiteral("ليست فاکتورهاي خريد") : QStringLiteral("ليست فاکتورهاي فروش"), invoices)};
    // The layout files keep their own names.
    d.prints[0].layout_file = purchase ? QStringLiteral("gharar_KHARID_SITUATION_rep") : QStringLiteral("gharar_SALE_SITUATION_rep");
    // Index 2 is the goods print; only its purchase form needs a layout name of its own.
    if (purchase)
        d.prints[2].layout_file = QStringLiteral("gharar_KHARID_situation4_rep");
    // The purchase list skips the standard set-up.
    if (purchase)
        d.prints.front().standard_setup = false;
    return d;
}

// The status screen of service contracts: the money collected (paid) on
// each, the remainder, the treasury documents and the schedule.
kit::report_decl service_report(const QString& form, const QString& caption, const QString& kind,
                                const QString& collected_column, bool sale)
{
    const QString collected_caption = sale ? QStringLiteral("مبلغ دريافتي") : QStringLiteral("مبلغ پرداختي");
    kit::report_decl d = contract_report_decl();
    d.form_name = form;
    d.caption = caption;
    d.span = contract_span;
    // The start and end dates are asked for as extra columns because contracts_of does not select
    // them by itself, while the screen shows both.
    d.rows = [kind](const store::login& who, const kit::report_request& r) {
        return contracts_of(who, kind, r, {QStringLiteral("date_begin"), QStringLiteral("date_end")});
    };
    d.lookups = {party_lookup()};
    d.figures = {collected_figure(collected_column, collected_column)};
    // Unlike the status screens, the remainder here is the money not yet collected or paid, since
    // service contracts have no performed figure. A contract of 1000 with 700 collected shows 300.
    d.derived = {remainder(collected_column)};
    d.red_when_negative = QStringLiteral("mandeh");
    d.columns = {hidden(QStringLiteral("serial")),
                 shown_as(QStringLiteral("number"), QStringLiteral("شماره قرارداد")),
                 shown_as(QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100),
                 shown_as(QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2500),
                 shown_as(QStringLiteral("situation"), QStringLiteral("وضعيت")),
                 shown_as(QStringLiteral("date_begin"), QStringLiteral("تاريخ شروع"), report_shows::text, 1100),
                 shown_as(QStringLiteral("date_end"), QStringLiteral("تاريخ خاتمه"), report_shows::text, 1100),
                 shown_as(QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500),
                 shown_as(collected_column, collected_caption, report_shows::amount, 1500),
                 shown_as(QStringLiteral("mandeh"), QStringLiteral("مانده قرارداد"), report_shows::amount, 1500),
                 hidden(QStringLiteral("person")),
                 hidden(QStringLiteral("no_person"))};
    // Document kinds 1 and 3 go with money received, 2 and 4 with money paid, the same pairing as
    // on the status screens.
    d.details = {treasury_documents(collected_column, sale ? QStringLiteral("اسناد دريافتي") : QStringLiteral("اسناد پرداختي"),
                                    sale ? QVariantList{1, 3} : QVariantList{2, 4}),
                 payment_schedule(QStringLiteral("نحوه پرداخت"))};
    const QString key = form.toUpper();
    const QString title = sale ? QStringLiteral("گزارش وضعيت قراردادهاي فروش خدمات")
                               : QStringLiteral("گزارش وضعيت قراردادهاي خريد خدمات");
    d.prints = {
        list_print(form + QStringLiteral("_rep"), key, title,
                   {shown_as(QStringLiteral("number"), QStringLiteral("شماره قرارداد")),
                    shown_as(QStringLiteral("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100),
                    shown_as(QStringLiteral("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2200),
                    shown_as(QStringLiteral("situation"), QStringLiteral("وضعيت"), report_shows::text, 1100),
                    shown_as(QStringLiteral("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500),
                    shown_as(collected_column, collected_caption, report_shows::amount, 1500),
                    shown_as(QStringLiteral("mandeh"), QStringLiteral("مانده تعهد"), report_shows::amount, 1500)}),
        detail_print(QStringLiteral("SSDBGrid5"), form + QStringLiteral("5_rep"), key, title,
                     sale ? QStringLiteral("ليست اسناد دريافتي") : QStringLiteral("ليست اسناد پرداختي"),
                     treasury_print_columns(collected_column, sale, true))};
    // The purchase layout file is spelled with KHARID in capitals, unlike the print name derived
    // from the form; the sale list sets no layout file.
    if (!sale)
        d.prints.front().layout_file = QStringLiteral("gharar_KHARID_warrenty_rep");
    return d;
}
} // namespace

namespace {

// The treasury rows that count as collected on a contract.
store::declared_query collected_rows(connection& year, short company)
{
    // This filter is shared by the page read, the total and the sweep of collected_figure.
    // Changing it in one of them alone would make a total disagree with the rows above it.
    store::declared_query q(year, QStringLiteral("nagad_sanad"));
    q.equal(QStringLiteral("company"), company)
        .equal(QStringLiteral("final"), QStringLiteral("1"))
        .equal(QStringLiteral("vosol"), 1)
        .equal(QStringLiteral("batel"), 0);
    return q;
}

// A treasury row or a document's line is summed under the contract it
// quotes and the party of its document.
store::line_key collected_key()
{
    // The order is contract number, then party, and must match the number and person of the
    // contract rows, since the columns are paired by position.
    return {QStringLiteral("gharar"), QStringLiteral("person")};
}

// The lines of `from` under the documents that count.
store::document_lines quoted_document_lines(const quoted_lines& from, connection& year, short company)
{
    // Lines and headers are filtered separately by company and document kind, while the counting
    // test is put on the headers alone.
    store::declared_query lines(year, from.line_table);
    lines.equal(QStringLiteral("company"), company).equal(QStringLiteral("no_sanad"), from.kind);
    store::declared_query documents(year, from.header_table);
    documents.equal(QStringLiteral("company"), company).equal(QStringLiteral("no_sanad"), from.kind);
    if (from.counted)
        from.counted(documents);
    // Serial and kind together tie a line to its header. Both queries already hold a single kind,
    // so the pair stays within it.
    return {lines, documents,
            {{QStringLiteral("serial"), QStringLiteral("serial")}, {QStringLiteral("no_sanad"), QStringLiteral("no_sanad")}}};
}

} // namespace

// Sums a treasury column for each contract number and party. summed_figure supplies the read for a
// page; total and swept give the same sum over listed keys and over a slice of the stored rows.
kit::report_figure collected_figure(const QString& name, const QString& column)
{
    kit::report_figure f = kit::summed_figure(name, {QStringLiteral("number"), QStringLiteral("person")},
                                              {QStringLiteral("gharar"), QStringLiteral("person")}, column, collected_rows);
    f.total = [column](connection& year, short company, const bound_rows& keys) {
        return collected_total(column, year, company, keys);
    };
    f.swept_table = QStringLiteral("nagad_sanad");
    // The held documents are ignored because a treasury row carries both its contract number and
    // its party, so no header has to be looked up.
    f.swept = [column](connection& year, short company, const store::listed_keys& keys, const stored_slice& part,
                       const store::held_documents*) {
        return store::swept_sum(collected_rows(year, company), column, collected_key(), keys, part);
    };
    return f;
}

// Sums document lines for each contract number and party. The line quotes the number but the party
// stands on the header, so the page read works in two queries and joins them in memory. For
// example, number 12 on documents 5 (300) and 8 (200) of party 100 and document 9 (50) of party
// 200 gives 500 for 12 with 100 and 50 for 12 with 200.
kit::report_figure quoted_line_figure(const QString& name, const quoted_lines& from)
{
    kit::report_figure f;
    f.name = name;
    f.match = {QStringLiteral("number"), QStringLiteral("person")};
    // from is captured by value, filter included, since the figure outlives the caller's argument.
    // Each matched row holds the number first and the party second, following f.match.
    f.read = [from](connection& year, short company, const std::vector<QVariantList>& matched) {
        // The lines quoting the page's numbers, summed per number and
        // document; then the documents' parties, of the documents that count.
        store::declared_query lines(year, from.line_table);
        // Only the numbers narrow this read. A number shared by several parties therefore brings
        // the lines of all of them, and the result can hold pairs that are not on the page.
        lines.equal(QStringLiteral("company"), company)
            .equal(QStringLiteral("no_sanad"), from.kind)
            .in_list(QStringLiteral("gharar"), distinct_texts(matched, 0));
        // Grouping by document as well as number keeps the sums apart until each document's party
        // is known. The columns come back as number, serial, sum, and are read by those positions
        // below.
        const routines::record_set sums =
            store::grouped_counts(lines, {QStringLiteral("gharar"), QStringLiteral("serial")}, QString(), {},
                                  {{QStringLiteral("summed"), from.summed}}, QStringLiteral("n"));
        std::vector<QVariantList> out;
        // Without any line there are no serials to ask for, so the header query is skipped.
        if (sums.empty())
            return out;
        store::declared_query documents(year, from.header_table);
        documents.select({QStringLiteral("serial"), QStringLiteral("person")})
            .equal(QStringLiteral("company"), company)
            .equal(QStringLiteral("no_sanad"), from.kind)
            .in_list(QStringLiteral("serial"), distinct_texts(sums.rows(), 1));
        // The counting test is optional; when it is unset, every document of the kind counts.
        if (from.counted)
            from.counted(documents);
        QHash<qint64, QString> party;
        const routines::record_set counted = documents.rows();
        // Serials are turned into integers on both sides, so the lookup does not depend on how
        // either table's value is typed.
        for (const QVariantList& i : counted.rows())
            party.insert(i.value(0).toLongLong(), i.value(1).toString().trimmed());
        // Summed per (number, party), in the order first met; decimals kept.
        QHash<QString, size_t> at;
        // Sums whose document is missing from party are dropped, which is how documents that do
        // not count leave the figure. If document 8 in the example above were void, 12 with 100
        // would come to 300.
        for (const QVariantList& s : sums.rows()) {
            const auto p = party.constFind(s.value(1).toLongLong());
            if (p == party.constEnd())
                continue;
            const QString number = s.value(0).toString().trimmed();
            // The key is made from the trimmed number and party, so differences in padding do not
            // split one contract into two sums.
            const QString key = kit::match_key({number, *p});
            const auto found = at.constFind(key);
            if (found == at.constEnd()) {
                // The hash holds a position in out, not a pointer, because out may move its rows
                // as it grows.
                at.insert(key, out.size());
                out.push_back({number, *p, s.value(2)});
            } else {
                QVariantList& r = out[*found];
                const QVariant sum = r.value(2);
                // One floating side is enough to make the sum floating. Otherwise whole amounts
                // are added in 128 bits and checked, so an overflow reaches checked_amount instead
                // of wrapping around.
                r[2] = sum.typeId() == QMetaType::Double || s.value(2).typeId() == QMetaType::Double
                           ? QVariant(sum.toDouble() + s.value(2).toDouble())
                           : QVariant(checked_amount(__int128(sum.toLongLong()) + s.value(2).toLongLong(),
                                                     QStringLiteral("contract_report")));
            }
        }
        return out;
    };
    // The total leaves the addition to the store instead of walking pages, using the same lines,
    // headers and key as the sweep.
    f.total = [from](connection& year, short company, const bound_rows& keys) {
        return quoted_line_total(from, year, company, keys);
    };
    f.swept_table = from.line_table;
    f.swept = [from](connection& year, short company, const store::listed_keys& keys, const stored_slice& part,
                     const store::held_documents* documents) {
        return store::swept_line_sum(quoted_document_lines(from, year, company), from.summed, collected_key(), keys, part,
                                     documents);
    };
    // The sweep needs the headers for party and counting. hold_documents reads them into a holder
    // of the type swept accepts, using the same document_lines and key, so both must change
    // together.
    f.swept_documents_table = from.header_table;
    f.hold_documents = [from](connection& year, short company, store::held_documents& into, const stored_slice& part) {
        into.read(quoted_document_lines(from, year, company), collected_key(), part);
    };
    return f;
}

quoted_lines performed_lines(int kind)
{
    // The performed work is the amount of the sale_book lines of one kind whose header is final,
    // not void and not marked by_pass. The tests run on the header query, so a line's own flags
    // play no part.
    return {QStringLiteral("sale_book_radif"), QStringLiteral("sale_book"), QStringLiteral("amount"), kind,
            [](store::declared_query& q) {
                q.equal(QStringLiteral("final"), 1).equal(QStringLiteral("batel"), 0).equal(QStringLiteral("by_pass"), 0);
            }};
}

kit::report_figure performed_figure(const QString& name, int kind)
{
    return quoted_line_figure(name, performed_lines(kind));
}

QVariant quoted_line_total(const quoted_lines& from, connection& year, short company, const bound_rows& keys)
{
    // Both totals pass the same key_counting value, so the collected and performed totals of a
    // screen treat the listed keys alike.
    return store::keyed_line_sum(quoted_document_lines(from, year, company), from.summed, collected_key(), keys,
                                 store::key_counting::as_listed);
}

QVariant collected_total(const QString& column, connection& year, short company, const bound_rows& keys)
{
    return store::keyed_sum(collected_rows(year, company), column, collected_key(), keys, store::key_counting::as_listed);
}

// The declaration is built on the first call and kept for the whole run, so the returned reference
// stays valid and later calls cost nothing. The other declaration functions below work the same
// way.
const kit::report_decl& sale_status_report()
{
    static const kit::report_decl d =
        status_report(QStringLiteral("gharar_sale_situation"), QStringLiteral("گزارش وضعيت قراردادهاي فروش & قراردادها"),
                      QStringLiteral("فروش"), QStringLiteral("money_res"), 1);
    return d;
}

const kit::report_decl& purchase_status_report()
{
    static const kit::report_decl d =
        status_report(QStringLiteral("gharar_kharid_situation"), QStringLiteral("گزارش وضعيت قراردادهاي خريد & قراردادها"),
                      QStringLiteral("خريد"), QStringLiteral("money_pay"), 2);
    return d;
}

// Invoice kind 0 selects the production figure and lines, and leaves this screen without prints,
// while the money still comes from the received column.
const kit::report_decl& production_status_report()
{
    static const kit::report_decl d =
        status_report(QStringLiteral("gharar_tolid_situation"), QStringLiteral("گزارش وضعيت قراردادهاي توليد & قراردادها"),
                      QStringLiteral("ساخت و توليد"), QStringLiteral("money_res"), 0);
    return d;
}

const kit::report_decl& sale_service_report()
{
    static const kit::report_decl d = service_report(
        QStringLiteral("gharar_sale_warrenty"), QStringLiteral("گزارش وضعيت قراردادهاي فروش خدمات & قراردادها"),
        QStringLiteral("فروش خدمات"), QStringLiteral("money_res"), true);
    return d;
}

const kit::report_decl& purchase_service_report()
{
    // The column and the last argument must agree: money_pay with false for purchase, money_res
    // with true for sale. The flag picks the captions and document kinds, the column what is
    // summed.
    static const kit::report_decl d = service_report(
        QStringLiteral("gharar_kharid_warrenty"), QStringLiteral("گزارش وضعيت قراردادهاي خريد خدمات & قراردادها"),
        QStringLiteral("خريد خدمات"), QStringLiteral("money_pay"), false);
    return d;
}

void register_contract_reports()
{
    register_contract_report_tree();
    // Taking these addresses builds the five declarations at this point. The pointers refer to
    // function statics, so they do not dangle after the loop.
    for (const kit::report_decl* d : {&sale_status_report(), &purchase_status_report(), &production_status_report(),
                                      &sale_service_report(), &purchase_service_report()})
        kit::register_report(*d);
    register_sale_reports();
    register_contract_book();
    register_schedule_reports();
    register_party_reports();
    register_money_reports();
    register_analysis_reports();
}

} // namespace kavon::contracts
