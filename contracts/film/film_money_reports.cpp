/*
 * Describes three report screens over the final contracts of a period: what was paid and what
 * remains, the treasury's figure against the ledger's, and the films by structure. The
 * declarations hold closures, so no contract is read until a screen runs one. For the two money
 * reports the row query gives the contracts, the lookups add values by serial, the figures add
 * sums by contract number, and the derived columns combine them. These steps meet only through
 * column names in the row, so a name changed in one place must change in the others. Each
 * declaration is built once and then shared by reference.
 */
#include "contracts/film/film_money_reports.h"

#include <QHash>

#include "contracts/contract_form.h"
#include "contracts/field_names.h"
#include "contracts/reports/contract_reports.h"
#include "database/connection.h"
#include "database/empty_date.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "kit/report/report_screen.h"
#include "masterdata/lists/base_list_field.h"
#include "masterdata/lists/list_form.h"
#include "services/data/decimal.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

// A stored amount read exactly, and a figure computed wide from amounts;
// past an amount's range both are refused, never wrapped.
qint64 stored_amount(const QVariant& v)
{
    return checked_amount(v, QStringLiteral("gharar_film_mali"));
}

// Narrows only once the whole expression is worked out in 128 bits, so a passing value beyond 64
// bits does no harm as long as the final figure fits.
qint64 report_figure(__int128 wide)
{
    return checked_amount(wide, QStringLiteral("gharar_film_mali"));
}

// The supplements 1 to 6 of each page row's contract (the first row of
// the contract counts) and the previous payments recorded with it.
kit::report_lookup supplements_and_previous()
{
    // The two names are the columns this lookup fills, in the order of the values pushed for each
    // row below: supplements first, previous payments second.
    return {{latin_name("mot"), latin_name("pardakhat")},
            [](connection& conn, short company, const routines::record_set& page) {
                // The serial is found by name, so the row query of a report that uses this lookup
                // has to select it.
                const int at = page.column(latin_name("serial"));
                QVariantList serials;
                for (const QVariantList& r : page.rows())
                    serials << r.value(at);
                QHash<qint64, qint64> mot, paid;
                // An empty page runs neither query, so no condition is built from an empty list of
                // serials.
                if (!serials.isEmpty()) {
                    store::declared_query m(conn, latin_name("gharar_sanad_mot"));
                    QStringList columns{latin_name("serial")};
                    for (int n = 1; n <= 6; ++n)
                        columns << QStringLiteral("center_money_mot%1").arg(n);
                    m.select(columns).equal(latin_name("company"), company).in_list(latin_name("serial"), serials);
                    const routines::record_set rows = m.rows();
                    for (const QVariantList& r : rows.rows()) {
                        const qint64 serial = r.value(0).toLongLong();
                        // A further row of the same serial is passed over, not added: two rows
                        // summing to 500 and 300 give 500, not 800.
                        if (mot.contains(serial))
                            continue;
                        __int128 sum = 0;
                        // Column 0 is the serial and the supplements were selected in order after
                        // it, so `n` is both the supplement's number and its position in the row.
                        for (int n = 1; n <= 6; ++n)
                            sum += stored_amount(r.value(n));
                        mot.insert(serial, report_figure(sum));
                    }
                    // Unlike the supplements, all payment rows of a contract count: they are
                    // grouped by serial, and the loop below reads the serial from column 0 and the
                    // summed `money` from column 1.
                    store::declared_query p(conn, latin_name("gharar_sanad_pardakhat"));
                    p.equal(latin_name("company"), company).in_list(latin_name("serial"), serials);
                    const routines::record_set sums = store::grouped_counts(
                        p, {latin_name("serial")}, QString(), {}, {{latin_name("paid"), latin_name("money")}},
                        latin_name("n"));
                    for (const QVariantList& r : sums.rows())
                        paid.insert(r.value(0).toLongLong(), stored_amount(r.value(1)));
                }
                std::vector<QVariantList> out;
                // One result row goes out for each page row, in page order. A serial found in
                // neither table gives 0, the default of QHash::value: supplements of 100 and 50
                // with no previous payment give {150, 0}.
                for (const QVariantList& r : page.rows()) {
                    const qint64 serial = r.value(at).toLongLong();
                    out.push_back({mot.value(serial), paid.value(serial)});
                }
                return out;
            }};
}

// The paid cheques quoting the number: not void treasury payments by
// cheque (kind 4).
kit::report_figure cheques_figure()
{
    // Matches the contract's `number` with the cheque's `gharar` and sums `money_pay`. The query
    // is built on the connection handed in, which is a year's own, so it must not hold on to the
    // current one.
    return kit::summed_figure(latin_name("cheques"), {latin_name("number")}, {latin_name("gharar")},
                              latin_name("money_pay"), [](connection& year, short company) {
                                  store::declared_query q(year, latin_name("nagad_sanad"));
                                  q.equal(latin_name("company"), company)
                                      .equal(latin_name("batel"), 0)
                                      .equal(latin_name("no_sanad"), 4);
                                  return q;
                              });
}

// The debits of any voucher line quoting the number, every account and
// voucher.
kit::report_figure ledger_figure()
{
    // Matches in the same way as the cheques but filters by company alone. It is therefore a
    // broader sum than film_ledger_debits, which keeps to one account group, given accounts and
    // final vouchers.
    return kit::summed_figure(latin_name("ledger"), {latin_name("number")}, {latin_name("gharar")}, latin_name("debit"),
                              [](connection& year, short company) {
                                  store::declared_query q(year, latin_name("hasab_sanad_radif"));
                                  q.equal(latin_name("company"), company);
                                  return q;
                              });
}

// A figure of the row, wide for the sums and differences below.
__int128 of(const QVariantMap& row, const char* name)
{
    // A name the row lacks is not reported here, since QVariantMap::value then gives an invalid
    // QVariant; the spelling must be exactly that of the selected column, lookup, figure or
    // earlier derived column.
    return stored_amount(row.value(latin_name(name)));
}

// Wraps a wide calculation so that its result is range-checked before it enters the row. The
// calculation is captured by value, because it runs long after this call has returned.
kit::report_derived derived(const char* name, std::function<__int128(const QVariantMap&)> value)
{
    return {latin_name(name), [value](const QVariantMap& row) { return QVariant(report_figure(value(row))); }};
}

report_column amount(const char* name, const char* caption)
{
    return {latin_name(name), persian_text(caption), report_shows::amount, 1500};
}

// Widths are in twips, 1440 to the inch, so the default is a little over three quarters of an
// inch.
report_column text(const char* name, const char* caption, int twips = 1100)
{
    return {latin_name(name), persian_text(caption), report_shows::text, twips};
}

// The structure format, the centre and the project.
std::vector<kit::filter_decl> structure_filters()
{
    // The box `mghanar` sets a condition on the column `ghanar`; the two names differ and are not
    // interchangeable.
    std::vector<kit::filter_decl> out{kit::base_list_filter(latin_name("mghanar"), persian_text("قالب ساختار"),
                                                            latin_name("ghanar"),
                                                            masterdata::base_list_rows(masterdata::list_store::list_group, 67),
                                                            QString())};
    // The centre and project boxes are taken from the contract criteria by name, so they behave as
    // on the other contract screens. A box renamed there has to be renamed here too, otherwise it
    // is simply not added.
    for (const kit::filter_decl& f : contract_criteria())
        if (f.box == latin_name("center_list1") || f.box == latin_name("projeh_list1"))
            out.push_back(f);
    return out;
}

// The final contracts of the period, the boxes' further conditions on
// them.
store::declared_query final_of_period(const store::login& who, const kit::report_request& r, const QStringList& columns)
{
    store::declared_query q(who.db(), latin_name("gharar_sanad"));
    q.select(columns).equal(latin_name("company"), who.company).equal(latin_name("final"), QStringLiteral("1"));
    // With both dates blank there is no date condition at all. With one blank, that end is passed
    // as an invalid QVariant and the other still bounds the period. No order is set here; each
    // report adds its own.
    if (!is_blank_date(r.from) || !is_blank_date(r.to))
        q.range(latin_name("date"), is_blank_date(r.from) ? QVariant() : QVariant(r.from),
                is_blank_date(r.to) ? QVariant() : QVariant(r.to));
    kit::apply_conditions(q, r.extra);
    return q;
}

kit::report_decl structure_report()
{
    // Starts from the declaration common to the contract reports and overrides parts of it.
    // Whatever is not set here keeps the common value, so a change there reaches this report as
    // well.
    kit::report_decl d = contract_report_decl();
    d.form_name = latin_name("gharar_film_saztar");
    d.caption = persian_text("گزارش قراردادهاي فيلم بتفكيك ساختار & قراردادها ");
    d.date_label = persian_text("از تاريخ قرارداد");
    d.situations = false;
    d.setup_table.clear();
    d.span = contract_span;
    d.period_rule = 1;
    d.run_at_opening = false;
    // This report has no figures summed over the years; its rows come from the current connection
    // alone.
    d.read_years = false;
    d.party_button = false;
    d.row_form = latin_name("gharar_sanad_film");
    d.filters = structure_filters();
    d.rows = [](const store::login& who, const kit::report_request& r) {
        store::declared_query q = final_of_period(
            who, r,
            {latin_name("serial"), latin_name("projeh"), latin_name("center"), latin_name("attach"), latin_name("no_film"),
             latin_name("minute"), latin_name("clock"), latin_name("no"), latin_name("mozoh"), latin_name("cargardan"),
             latin_name("film_name")});
        // The serial settles the order among contracts with the same film name, which would
        // otherwise be left to the database.
        q.order_by(latin_name("film_name")).order_by(latin_name("serial"));
        return q;
    };
    // Listed in film-name order, not by a key of one row each.
    d.listed_by_key = false;
    // The serial travels with the row at width 0. Note the captions: the column `minute` is headed
    // as seconds and `clock` as minutes, here and in the print below.
    d.columns = {{latin_name("serial"), latin_name("serial"), report_shows::text, 0, true},
                 text("projeh", "پروژه"),
                 text("center", "مركز"),
                 text("attach", "خلاصه داستان", 2500),
                 text("no_film", "بلند/كوتاه", 900),
                 {latin_name("minute"), persian_text("ثانيه"), report_shows::quantity, 800, false, false},
                 text("clock", "دقيقه", 800),
                 text("no", "نوع فيلم"),
                 text("mozoh", "موضوع", 1800),
                 text("cargardan", "نام كارگردان", 1800),
                 text("film_name", "نام فيلم", 2000)};
    // The print lists the columns from the film name on, the reverse of the grid's declaration,
    // and shows `minute` as plain text where the grid shows a quantity.
    kit::report_print p;
    p.grid = latin_name("SSDBGrid1");
    p.form = latin_name("gharar_film_saztar_rep");
    p.title_key = latin_name("gharar_film_saztar");
    p.title = persian_text("گزارش قراردادها بتفکيک ساختار");
    p.tag = persian_text(" گزارش چاپي قراردادهاي فيلم بتفكيك ساختار  & قراردادها ");
    p.echoes = {{latin_name("mDATE1"), persian_text(":از تاريخ قرارداد "), {}, latin_name("mdate1")},
                {latin_name("mDATE2"), persian_text(":تا تاريخ قرارداد "), {}, latin_name("mdate2")},
                {latin_name("mghanar"), persian_text(": نوع ساختار"), {}, latin_name("mghanar")}};
    // No sums.
    p.columns = {{latin_name("film_name"), persian_text("نام فيلم"), report_shows::text, 2000},
                 {latin_name("cargardan"), persian_text("نام كارگردان"), report_shows::text, 1800},
                 {latin_name("mozoh"), persian_text("موضوع"), report_shows::text, 1800},
                 {latin_name("no"), persian_text("نوع فيلم"), report_shows::text, 1200},
                 {latin_name("minute"), persian_text("ثانيه"), report_shows::text, 700},
                 {latin_name("clock"), persian_text("دقيقه"), report_shows::text, 700},
                 {latin_name("no_film"), persian_text("كوتاه / بلند"), report_shows::text, 900},
                 {latin_name("attach"), persian_text("خلاصه داستان"), report_shows::text, 2500},
                 {latin_name("projeh"), persian_text("پروژه"), report_shows::text, 900},
                 {latin_name("center"), persian_text("مرکز"), report_shows::text, 900}};
    d.prints = {p};
    return d;
}

// Builds both money reports. They share rows, lookups and the cheque figure; the flag chooses the
// names and captions, the ledger figure, the derived columns and the layout of grid and print.
kit::report_decl money_report(bool discrepancy)
{
    kit::report_decl d = contract_report_decl();
    d.form_name = discrepancy ? latin_name("gharar_film_mogayer") : latin_name("gharar_film_mali");
    d.caption = discrepancy ? persian_text("گزارش مغايرت مالي قراردادها & قراردادها ")
                            : persian_text("گزارش مالي قراردادها & قراردادها ");
    d.date_label = persian_text("از تاريخ قرارداد");
    d.situations = false;
    d.span = contract_span;
    d.period_rule = 1;
    d.run_at_opening = false;
    d.party_button = false;
    // The print below names this same grid, so the two must be changed together.
    d.main_grid = latin_name("SSDBGrid2");
    d.year_grid = latin_name("SSDBGrid3");
    d.row_form = latin_name("gharar_sanad_film");
    d.row_form_right = latin_name("menu_gharar_sanad");
    d.filters = structure_filters();
    d.rows = [](const store::login& who, const kit::report_request& r) {
        // Some of these columns serve more than display: the supplements are found by `serial`,
        // the cheques and ledger lines by `number`, and the party condition below uses `person`.
        store::declared_query q = final_of_period(
            who, r,
            {latin_name("serial"), latin_name("number"), latin_name("date"), latin_name("person"), latin_name("no"),
             latin_name("center"), latin_name("projeh"), latin_name("center_money"), latin_name("mozoh")});
        // Only contracts whose party has its row.
        store::declared_query parties(who.db(), latin_name("file_person"));
        parties.equal(latin_name("company"), who.company);
        // The pair ties the contract's `person` to the party's `serial`. A contract without such a
        // row is left out of the list together with its payments.
        q.has_line(parties, std::vector<std::pair<QString, QString>>{{latin_name("person"), latin_name("serial")}});
        q.order_by(latin_name("serial"));
        return q;
    };
    d.lookups = {party_lookup(), supplements_and_previous()};
    d.figures = {cheques_figure()};
    // The ledger is summed for the discrepancy report only; the financial report has no column
    // that needs it.
    if (discrepancy)
        d.figures.push_back(ledger_figure());
    // The contract amount with its supplements: 1000 and 150 give 1150.
    d.derived = {derived("sum", [](const QVariantMap& r) { return of(r, "center_money") + of(r, "mot"); })};
    if (discrepancy) {
        d.derived.push_back(derived("money_pay_nagad", [](const QVariantMap& r) { return of(r, "pardakhat") + of(r, "cheques"); }));
        d.derived.push_back(derived("money_pay_mali", [](const QVariantMap& r) { return of(r, "pardakhat") + of(r, "ledger"); }));
        // Reads the two columns derived just above, so it stays after them. The previous payments
        // stand on both sides and cancel out: with 200 paid before, cheques of 500 and ledger
        // debits of 450, the sides are 700 and 650 and the difference is 50. A negative result
        // means the ledger shows more than the treasury.
        d.derived.push_back(derived("mandeh", [](const QVariantMap& r) { return of(r, "money_pay_nagad") - of(r, "money_pay_mali"); }));
        d.columns = {amount("mandeh", "مغايرت نقدينگي و مالي"), amount("money_pay_mali", "خالص پرداختي مالي"),
                     amount("money_pay_nagad", "خالص پرداختي نقدينگي"), amount("sum", "جمع كل"),
                     amount("mot", "متمم قرارداد"), amount("center_money", "مبلغ قرارداد"), text("projeh", "پروژه"),
                     text("center", "مركز"), text("mozoh", "موضوع", 1800), text("no", "نوع قرارداد"),
                     text("person_name", "طرف قرارداد", 2500), text("date", "تاريخ"), text("number", "شماره")};
    } else {
        d.derived.push_back(derived("money_pay", [](const QVariantMap& r) { return of(r, "pardakhat") + of(r, "cheques"); }));
        // Builds on `sum` and `money_pay`, derived before it. A total of 1150 with 200 paid before
        // and cheques of 500 leaves 450; a contract paid beyond its total gives a negative
        // remainder.
        d.derived.push_back(derived("mandeh", [](const QVariantMap& r) { return of(r, "sum") - of(r, "money_pay"); }));
        d.columns = {amount("mandeh", "مانده"), amount("money_pay", "خالص پرداختي"), amount("sum", "جمع كل"),
                     amount("mot", "متمم قرارداد"), amount("center_money", "مبلغ قرارداد"), text("projeh", "پروژه"),
                     text("center", "مركز"), text("no", "نوع قرارداد"), text("person_name", "طرف قرارداد", 2500),
                     text("date", "تاريخ"), text("number", "شماره")};
    }
    // Added for both layouts at width 0, so the row carries its serial without showing it.
    d.columns.push_back({latin_name("serial"), latin_name("serial"), report_shows::text, 0, true});
    d.red_when_negative = QString();
    kit::report_print p;
    p.grid = latin_name("SSDBGrid2");
    p.form = discrepancy ? latin_name("gharar_film_mogayer_rep") : latin_name("gharar_film_mali_rep");
    // The two prints carry a fixed title, not one of the managed titles.
    p.title = discrepancy ? persian_text(" گزارش مغايرت مالي قراردادها ") : persian_text(" گزارش مالي قراردادها ");
    p.first_label = persian_text(":از تاريخ قرارداد ");
    p.second_label = persian_text(":تا تاريخ قرارداد ");
    p.tag = discrepancy ? persian_text(" گزارش چاپي مغايرت مالي قراردادها  & قراردادها ")
                        : persian_text(" گزارش چاپي مالي قراردادها  & قراردادها ");
    // As on paper: the number and date first from the right, the sums last.
    const auto print_amount = [](const char* name, const char* caption) {
        return report_column{latin_name(name), persian_text(caption), report_shows::amount, 1400};
    };
    // The party column is narrower in the discrepancy print, which also has to hold the subject
    // and a third closing amount: the declared widths come to 16200 twips there against 14000 in
    // the financial print.
    p.columns = {text("number", "شماره قرارداد", 1000), text("date", "تاريخ قرارداد", 1000),
                 text("person_name", "طرف قرارداد", discrepancy ? 1800 : 2500), text("no", "نوع قرارداد")};
    if (discrepancy)
        p.columns.push_back(text("mozoh", "موضوع قرارداد", 1500));
    p.columns.insert(p.columns.end(), {text("projeh", "پروژه", 700), text("center", "مرکز", 700),
                                       print_amount("center_money", "مبلغ قرارداد"), print_amount("mot", "متمم قرارداد"),
                                       print_amount("sum", "جمع كل")});
    if (discrepancy)
        p.columns.insert(p.columns.end(), {print_amount("money_pay_nagad", "جمع پرداختي نقدينگي"),
                                           print_amount("money_pay_mali", "جمع پرداختي مالي"),
                                           print_amount("mandeh", "مغايرت پرداخت نقدينگي و مالي ")});
    else
        p.columns.insert(p.columns.end(), {print_amount("money_pay", "جمع پرداختي"), print_amount("mandeh", "مانده")});
    d.prints = {p};
    return d;
}

} // namespace

const kit::report_decl& film_money_report()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each of the three functions has its own static, and the two money reports never share
    // one object.
    static const kit::report_decl d = money_report(false);
    return d;
}

const kit::report_decl& film_discrepancy_report()
{
    static const kit::report_decl d = money_report(true);
    return d;
}

const kit::report_decl& film_structure_report()
{
    static const kit::report_decl d = structure_report();
    return d;
}

void register_film_money_reports()
{
    // These calls also build the declarations if nothing has asked for them yet.
    kit::register_report(film_money_report());
    kit::register_report(film_discrepancy_report());
    kit::register_report(film_structure_report());
}

} // namespace kavon::contracts
