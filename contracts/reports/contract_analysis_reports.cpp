#include "contracts/reports/contract_analysis_reports.h"
#include "contracts/field_names.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <optional>

#include "contracts/reports/contract_reports.h"
#include "contracts/reports/contract_status_details.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "database/store/register_store.h"
#include "database/year_store.h"
#include "kit/report/report_screen.h"
#include "kit/report/report_side_worker.h"
#include "masterdata/lists/base_list_field.h"
#include "services/data/text_helpers.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

const QString contracts_table = QStringLiteral("gharar_sanad");
const QString lines_table = QStringLiteral("gharar_sanad_part");
const QString one_year_box = QStringLiteral("only_year");
// The parts an item's contracts of a year are read in at once: each on a
// connection of the screen's, kept while it is open.
constexpr int item_parts = 3;
// About how many sessions of its own a change of row opens beside the
// screen's, whatever the number of years.
constexpr int side_sessions = 6;

QStringList goods_kinds()
{
    return {QStringLiteral("خريد"), QStringLiteral("فروش"), QStringLiteral("ساخت و توليد"), QStringLiteral("خريد خدمات"),
            QStringLiteral("فروش خدمات")};
}

// The period, kind and situation of a run on a contract query; the other
// boxes (the item's class and group, the years) are not the contract's.
void contract_conditions(store::declared_query& q, const kit::report_request& run)
{
    std::vector<kit::search_condition> own;
    for (const kit::search_condition& c : run.extra)
        if (c.column == QLatin1String("date") || c.column == QLatin1String("no") || c.column == QLatin1String("situation"))
            own.push_back(c);
    kit::apply_conditions(q, own);
}

bool current_year_only(const kit::report_request& run)
{
    for (const kit::search_condition& c : run.extra)
        if (c.column == one_year_box)
            return c.value.toInt() == 1;
    return true;
}

// The final contracts of a year `narrow` selects beside the run's boxes,
// each with its party's name: serial -> number, date, no, money,
// person_name, situation, mozoh, person, no_person.
QHash<qint64, QVariantList> final_contracts(connection& conn, short company, const kit::report_request& run,
                                            const std::function<void(store::declared_query&)>& narrow,
                                            const QString& amount = latin_name("money"))
{
    store::declared_query q(conn, contracts_table);
    q.select({latin_name("serial"), latin_name("number"), latin_name("date"), latin_name("no"), amount, latin_name("situation"), latin_name("mozoh"), latin_name("person")})
        .equal(latin_name("company"), company)
        .equal(latin_name("final"), QStringLiteral("1"));
    contract_conditions(q, run);
    narrow(q);
    const routines::record_set found = q.rows();
    const QHash<QString, party_name> parties = party_names(conn, company, distinct_texts(found.rows(), 7));
    QHash<qint64, QVariantList> out;
    for (const QVariantList& r : found.rows()) {
        const QString person = r.value(7).toString().trimmed();
        const party_name p = parties.value(person);
        out.insert(r.value(0).toLongLong(),
                   {r.value(1).toString().trimmed(), r.value(2).toString(), r.value(3).toString().trimmed(),
                    r.value(4).toLongLong(), p.name, r.value(5).toString().trimmed(), r.value(6).toString().trimmed(),
                    person, p.kind});
    }
    return out;
}

// A listed row: number, date, no, fee, person_name, situation, mozoh,
// serial, money, person, no_person, year, and the serial the contract
// screen opens: none for another year's contract, whose serial names
// another contract in this year.
QVariantList listed(const QVariantList& c, qint64 serial, const QVariant& fee, const QString& year, bool this_year)
{
    return {c.value(0), c.value(1), c.value(2), fee, c.value(4), c.value(5), c.value(6), serial, c.value(3),
            c.value(7), c.value(8), year, this_year ? QVariant(serial) : QVariant()};
}

// A part of a year's rows, `index` of `count` parts: the contracts of one
// of `count` equal spans of serials, the spans in order (all of them when
// `count` is 1).
struct serial_part {
    int index = 0;
    int count = 1;
};

// The lines of item `part` in a year under the final contracts the boxes
// select, each with its contract and the contract's party, read in one
// statement: one row per line, in the order of the lines; only the lines
// of the contracts of `in_part`.
std::vector<QVariantList> item_lines(connection& conn, short company, const QString& part, const kit::report_request& run,
                                     const QString& year, bool this_year, serial_part in_part)
{
    store::declared_query contracts(conn, contracts_table);
    contracts.select({latin_name("serial"), latin_name("number"), latin_name("date"), latin_name("no"), latin_name("money"), latin_name("situation"), latin_name("mozoh"), latin_name("person")})
        .equal(latin_name("company"), company)
        .equal(latin_name("final"), QStringLiteral("1"));
    // The contracts are found along the lines, one by one: the period is
    // tested on each, never read through the dates, also in a plan made
    // once for any period.
    kit::report_request tested = run;
    tested.extra.clear();
    for (const kit::search_condition& c : run.extra) {
        if (c.what == kit::search_condition::kind::range && c.column == QLatin1String("date"))
            contracts.range_row_tested(c.column, c.value, c.to);
        else
            tested.extra.push_back(c);
    }
    contract_conditions(contracts, tested);
    QVariantList params = contracts.params();
    params << company << company << part;
    QString of_part;
    if (in_part.count > 1) {
        // The spans cut the serials of the item's lines: neighbouring
        // contracts, which share their pages, are read by one part.
        const std::vector<QVariantList> ends =
            conn.rows(QStringLiteral("SELECT MIN(serial), MAX(serial) FROM gharar_sanad_part WHERE company = ? AND part = ?"),
                      {company, part});
        if (ends.empty() || ends.front().value(0).isNull())
            return {};
        const qint64 first = ends.front().value(0).toLongLong(), last = ends.front().value(1).toLongLong();
        const qint64 width = (last - first) / in_part.count + 1;
        const qint64 from = first + width * in_part.index;
        if (from > last)
            return {};
        of_part = QStringLiteral(" AND p.serial >= ? AND p.serial <= ?");
        params << from << (in_part.index + 1 == in_part.count ? last : std::min(last, from + width - 1));
    }
    QSqlQuery found = conn.exec(
        QStringLiteral("SELECT g.serial, g.number, g.date, g.no, g.money, g.situation, g.mozoh, g.person, p.fee, "
                       "f.family, f.name, f.laghab, f.no_person FROM gharar_sanad_part p INNER JOIN (%1) g ON g.serial = p.serial "
                       "LEFT JOIN file_person f ON f.company = ? AND f.serial = TRIM(g.person) "
                       "WHERE p.company = ? AND p.part = ?%2 ORDER BY p.serial, p.fee")
            .arg(contracts.sql(), of_part),
        params);
    std::vector<QVariantList> out;
    while (found.next()) {
        const qint64 serial = found.value(0).toLongLong();
        const QVariant kind = found.value(12);
        out.push_back({found.value(1).toString().trimmed(), found.value(2), found.value(3).toString().trimmed(),
                       found.value(8).toLongLong(), person_title(found.value(9), found.value(10), found.value(11)),
                       found.value(5).toString().trimmed(), found.value(6).toString().trimmed(), serial,
                       found.value(4).toLongLong(), found.value(7).toString().trimmed(), kind.isNull() ? 0 : kind.toInt(), year,
                       this_year ? QVariant(serial) : QVariant()});
    }
    return out;
}

std::vector<QVariantList> subject_rows(connection& conn, short company, const QString& mozoh, const kit::report_request& run,
                                       const QString& year, bool this_year, const QString& amount)
{
    const QHash<qint64, QVariantList> contracts =
        final_contracts(conn, company, run, [&](store::declared_query& q) { q.equal(latin_name("mozoh"), mozoh); }, amount);
    std::vector<qint64> serials;
    serials.reserve(size_t(contracts.size()));
    for (auto c = contracts.constBegin(); c != contracts.constEnd(); ++c)
        serials.push_back(c.key());
    std::sort(serials.begin(), serials.end());
    std::vector<QVariantList> out;
    out.reserve(serials.size());
    for (const qint64 serial : serials) {
        const QVariantList& c = *contracts.constFind(serial);
        out.push_back(listed(c, serial, c.value(3), year, this_year));
    }
    return out;
}

// The rows of this year, or of every listed year by contract date (within
// a date, the years in order, and within a year by serial as `read` gives
// them). A year's contracts are read in `parts` parts at once, each on a
// connection of its own (a change waits on the contracts' pages, each
// found on its own); fewer when many years are listed, so that a change
// keeps to about `side_sessions` sessions beside the screen's on a
// server. Every part is read
// beside the caller by a worker of its year, on a connection kept from one
// change to the next, but the last part of the last year, read here. A
// listed year that fails is named in `years` and left out; this year's
// failure is thrown.
using year_rows =
    std::function<std::vector<QVariantList>(connection& conn, const QString& year, bool this_year, serial_part part)>;
std::vector<QVariantList> over_years(connection& current, kit::report_years& years, const kit::report_request& run,
                                     int parts, const year_rows& read)
{
    using found_rows = std::vector<QVariantList>;
    struct year_read {
        QString year;
        connection* conn;
        bool this_year;
        serial_part part;
        std::future<std::optional<found_rows>> beside;
        found_rows rows;
        bool failed = false;
    };
    const bool this_year_only = current_year_only(run);
    std::vector<std::pair<QString, connection*>> listed;
    if (this_year_only)
        listed.emplace_back(QString(), &current);
    else
        for (const QString& year : years.years())
            if (connection* conn = years.at(year))
                listed.emplace_back(year, conn);
    // No more sessions beside the screen's than a few years' worth: a
    // server serves many users.
    parts = std::clamp(side_sessions / std::max(1, int(listed.size())), 1, std::max(1, parts));
    std::vector<year_read> reads;
    for (const auto& [year, conn] : listed)
        for (int p = 0; p < parts; ++p)
            reads.push_back({year, conn, this_year_only || year_store::same_database(conn->params(), current.params()),
                             {p, parts}, {}, {}});
    // The reads beside are over before `read` and what it names go.
    const auto waited = qScopeGuard([&] {
        for (year_read& r : reads)
            if (r.beside.valid())
                r.beside.wait();
    });
    for (size_t y = 0; y + 1 < reads.size(); ++y) {
        year_read& r = reads[y];
        r.beside = years.side_worker(r.year, r.part.index)
                       .read<found_rows>(r.conn->params(), [&read, year = r.year, this_year = r.this_year,
                                                            part = r.part](connection& here) {
                           return read(here, year, this_year, part);
                       });
    }
    // The last part here while the others are read beside it, then theirs.
    for (size_t n = 0; n < reads.size(); ++n) {
        year_read& r = reads[(n + reads.size() - 1) % reads.size()];
        try {
            if (r.beside.valid()) {
                std::optional<found_rows> got = r.beside.get();
                if (got) {
                    r.rows = std::move(*got);
                } else if (years.failed().contains(r.year)) {
                    // Another part of the year failed: its connection is
                    // gone, and the year is left out.
                    r.failed = true;
                } else {
                    // No session of its own (the server may have none
                    // left): read here.
                    r.rows = read(*r.conn, r.year, r.this_year, r.part);
                }
            } else {
                r.rows = read(*r.conn, r.year, r.this_year, r.part);
            }
        } catch (const db_error&) {
            if (this_year_only)
                throw;
            r.failed = true;
            years.fail(r.year);
        }
    }
    // A year's parts back in its order by serial (a contract lies in one
    // part only), then every year by date through their keys: the rows
    // themselves moved once. This year alone keeps its order.
    std::vector<std::pair<QString, QVariantList*>> dated;
    for (size_t first = 0; first < reads.size(); first += size_t(parts)) {
        const bool failed = std::any_of(reads.begin() + qsizetype(first), reads.begin() + qsizetype(first) + parts,
                                        [](const year_read& r) { return r.failed; });
        if (failed)
            continue;
        const size_t from = dated.size();
        for (int p = 0; p < parts; ++p)
            for (QVariantList& row : reads[first + size_t(p)].rows)
                dated.emplace_back(row.value(1).toString(), &row);
        if (parts > 1)
            std::stable_sort(dated.begin() + qsizetype(from), dated.end(), [](const auto& a, const auto& b) {
                return a.second->value(7).toLongLong() < b.second->value(7).toLongLong();
            });
    }
    if (!this_year_only)
        std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QVariantList> out;
    out.reserve(dated.size());
    for (auto& [date, row] : dated)
        out.push_back(std::move(*row));
    return out;
}

std::vector<report_column> analysis_columns(const QString& amount)
{
    return {{latin_name("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
            {latin_name("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
            {latin_name("no"), QStringLiteral("نوع قرارداد"), report_shows::text, 1200},
            {amount, QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500},
            {latin_name("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2500},
            {latin_name("situation"), QStringLiteral("وضعيت"), report_shows::text, 1100},
            {latin_name("mozoh"), QStringLiteral("موضوع قرارداد"), report_shows::text, 2500, amount == QLatin1String("money")},
            {latin_name("serial"), latin_name("serial"), report_shows::text, 0, true},
            {amount == QLatin1String("money") ? latin_name("fee") : latin_name("money"), latin_name("money"), report_shows::amount, 0, true},
            {latin_name("person"), latin_name("person"), report_shows::text, 0, true},
            {latin_name("no_person"), latin_name("no_person"), report_shows::text, 0, true},
            {latin_name("year"), QStringLiteral("سال"), report_shows::text, 0, true},
            {latin_name("open_serial"), latin_name("serial"), report_shows::text, 0, true}};
}

kit::filter_decl choice(const char* box, const QString& caption, const char* column, QStringList entries)
{
    kit::filter_decl f = kit::equal_filter(latin_name(box), caption, latin_name(column));
    f.what = kit::filter_decl::kind::choice;
    f.choices = std::move(entries);
    return f;
}

kit::filter_decl class_filter(const char* box, const QString& caption, const char* column, int list)
{
    kit::filter_decl f = kit::base_list_filter(latin_name(box), caption, latin_name(column),
                                               masterdata::base_list_rows(masterdata::list_store::list_group, list), QString());
    f.listed_only = true;
    return f;
}

// What both analyses share: the period from `stock_setup`, the kind and
// situation lists, the pair of year boxes, the contracts of the current
// row under the boxes as they stand, their total, and the print of them.
kit::report_decl analysis(const QString& form, const QString& caption, QStringList kinds, const QString& amount)
{
    kit::report_decl d = contract_report_decl();
    d.form_name = form;
    d.caption = caption;
    d.date_label = QStringLiteral("از تاريخ قرارداد");
    d.situations = false;
    d.setup_table = QStringLiteral("stock_setup");
    d.span = contract_span;
    d.party_button = false;
    d.filters = {choice("mNO", QStringLiteral("نوع قرارداد"), "no", kinds),
                 choice("msituation", QStringLiteral("وضعيت"), "situation",
                        {QStringLiteral("در حال اجرا"), QStringLiteral("پايان يافته")}),
                 kit::pair_filter(one_year_box, QStringLiteral("فقط سال جاري"), latin_name("last_year"),
                                  QStringLiteral("با سالهاي گذشته"), one_year_box, kit::filter_decl::pair_kind::opposite)};
    kit::report_detail contracts;
    contracts.grid = latin_name("SSDBGrid2");
    contracts.tab = QStringLiteral("قراردادها");
    contracts.columns = analysis_columns(amount);
    contracts.boxes_now = true;
    contracts.total = kit::report_detail::sum{latin_name("sum_fee"), QStringLiteral("جمع"), amount, latin_name("0")};
    d.details = {contracts};
    d.details_share = 6;   // the contracts are what is read here
    d.row_form_grid = latin_name("SSDBGrid2");
    d.row_form_key = latin_name("open_serial");
    kit::report_print print{latin_name("SSDBGrid2"), form + latin_name("_rep"), form, QString(), true, {}, {}};
    print.offered_by = latin_name("SSDBGrid1");
    print.echoes = {{latin_name("mDATE1"), QStringLiteral(":از تاريخ قرارداد "), {}, latin_name("mdate1")},
                    {latin_name("mDATE2"), QStringLiteral(":تا تاريخ قرارداد "), {}, latin_name("mdate2")}};
    print.columns = {{latin_name("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                     {latin_name("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                     {latin_name("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2500},
                     {latin_name("no"), QStringLiteral("نوع قرارداد"), report_shows::text, 1200},
                     {latin_name("situation"), QStringLiteral("وضعيت قرارداد"), report_shows::text, 1100},
                     {latin_name("mozoh"), QStringLiteral("موضوع قرارداد"), report_shows::text, 2500},
                     {latin_name("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1500}};
    d.prints = {print};
    return d;
}

kit::report_decl make_goods()
{
    kit::report_decl d = analysis(latin_name("gharar_part_tahlil"), QStringLiteral("گزارش تحليلي قراردادها بتفكيك كالا & قراردادها "),
                                  goods_kinds(), latin_name("fee"));
    d.filters.insert(d.filters.begin(), {class_filter("mtabag", QStringLiteral("طبقه كالا"), "tabag", 15),
                                         class_filter("mgroup", QStringLiteral("گروه كالا"), "band", 16)});
    // The items of the company found on a contract line, final or not.
    d.rows = [](const store::login& who, const kit::report_request& r) {
        store::declared_query lines(who.db(), lines_table);
        lines.equal(latin_name("company"), who.company);
        store::declared_query q(who.db(), QStringLiteral("stock_part"));
        q.select({latin_name("number"), latin_name("name"), latin_name("unit"), latin_name("tabag"), latin_name("band")})
            .equal(latin_name("company"), who.company)
            .has_line(lines, {{latin_name("number"), latin_name("part")}, {latin_name("company"), latin_name("company")}});
        std::vector<kit::search_condition> item;
        for (const kit::search_condition& c : r.extra)
            if (c.column == QLatin1String("tabag") || c.column == QLatin1String("band"))
                item.push_back(c);
        kit::apply_conditions(q, item);
        q.order_by(latin_name("number"));
        return q;
    };
    d.columns = {{latin_name("number"), QStringLiteral("كد كالا"), report_shows::text, 1400},
                 {latin_name("name"), QStringLiteral("نام كالا"), report_shows::text, 3000},
                 {latin_name("unit"), QStringLiteral("واحد"), report_shows::text, 900},
                 {latin_name("tabag"), latin_name("tabag"), report_shows::text, 0, true},
                 {latin_name("band"), latin_name("band"), report_shows::text, 0, true}};
    d.details[0].run_rows = [](connection& current, kit::report_years& years, short company, const QVariantMap& row,
                               const kit::report_request& run) {
        return item_contracts(current, years, company, row.value(latin_name("number")).toString().trimmed(), run);
    };
    kit::report_print& print = d.prints[0];
    print.title = QStringLiteral("گزارش قراردادها بتفکيک کالا");
    print.echoes.push_back({latin_name("mpart"), QStringLiteral(":کد کالا "), latin_name("SSDBGrid1"), latin_name("number")});
    print.echoes.push_back({latin_name("mpart_name"), QStringLiteral(":نام کالا"), latin_name("SSDBGrid1"), latin_name("name")});
    return d;
}

kit::report_decl make_subjects()
{
    kit::report_decl d = analysis(latin_name("gharar_mozoh_tahlil"), QStringLiteral("گزارش تحليلي قراردادها بتفكيك موضوع & قراردادها "),
                                  goods_kinds() << QStringLiteral("متفرقه"), latin_name("money"));
    // The contract subjects of the company's list.
    d.rows = [](const store::login& who, const kit::report_request&) {
        store::declared_query q(who.db(), QStringLiteral("list_desc"));
        q.select({latin_name("explain")}).equal(latin_name("code"), 6).equal(latin_name("company"), who.company).order_by(latin_name("explain"));
        return q;
    };
    d.columns = {{latin_name("explain"), QStringLiteral("موضوع قرارداد"), report_shows::text, 3500}};
    d.details[0].run_rows = [](connection& current, kit::report_years& years, short company, const QVariantMap& row,
                               const kit::report_request& run) {
        return subject_contracts(current, years, company, row.value(latin_name("explain")).toString().trimmed(), run);
    };
    kit::report_print& print = d.prints[0];
    print.title = QStringLiteral("گزارش قراردادها بتفکيک موضوع");
    print.echoes.push_back({latin_name("mmozoh"), QStringLiteral(": موضوع قرارداد"), latin_name("SSDBGrid1"), latin_name("explain")});
    print.columns.erase(print.columns.begin() + 5);   // no subject column: the header names it
    return d;
}

// The contracts of the period whatever their kind, situation or final
// state, with a subject.
store::declared_query subject_contracts_of(connection& conn, short company, const kit::report_request& r)
{
    store::declared_query q(conn, contracts_table);
    q.equal(latin_name("company"), company).filled(latin_name("mozoh"));
    // Read along the subjects, not the dates: the period tested on each
    // row, and left out when it holds every contract date (the opening
    // one), as a statement planned once for any period would otherwise
    // walk the dates.
    for (const kit::search_condition& c : r.extra) {
        if (c.what != kit::search_condition::kind::range || c.column != QLatin1String("date"))
            continue;
        const std::optional<kit::date_span> span = contract_span(conn, company);
        const bool whole = span && (!c.value.isValid() || c.value.toString() <= span->first)
                           && (!c.to.isValid() || c.to.toString() >= span->last);
        if (!whole)
            q.range_row_tested(c.column, c.value, c.to);
    }
    return q;
}

kit::report_decl make_comparison()
{
    kit::report_decl d = contract_report_decl();
    d.form_name = latin_name("gharar_scale_mozoh");
    d.caption = QStringLiteral("گزارش مقايسه ثبت قراردادها بر اساس موضوع & قراردادها");
    d.date_label = QStringLiteral("از تاريخ قرارداد");
    d.situations = false;
    d.read_years = false;
    d.run_at_opening = false;
    d.party_button = false;
    d.span = contract_span;
    d.period_rule = 1;   // from the first contract date to the last
    // A few subjects among many contracts: stepped to one after another
    // along the subject index and read a page at a time in their order,
    // the page's sums then read in one grouped statement.
    d.listed_by_key = false;
    d.rows = [](const store::login& who, const kit::report_request& r) {
        store::declared_query q = subject_contracts_of(who.db(), who.company, r);
        q.select({latin_name("mozoh")}).distinct_stepped();
        return q;
    };
    // A page's subjects counted and summed in one grouped statement.
    d.run_fills = {{{latin_name("quantity"), latin_name("money")},
                    [](connection& current, kit::report_years&, short company, const kit::report_request& run,
                       const routines::record_set& page) {
                        const int at = int(page.columns().indexOf(latin_name("mozoh")));
                        store::declared_query q = subject_contracts_of(current, company, run);
                        q.in_list(latin_name("mozoh"), distinct_texts(page.rows(), at));
                        const routines::record_set sums = store::grouped_counts(
                            q, {latin_name("mozoh")}, QString(), {}, {{latin_name("money"), latin_name("money")}}, latin_name("quantity"));
                        QHash<QString, QVariantList> by_subject;
                        for (const QVariantList& s : sums.rows())
                            by_subject.insert(s.value(0).toString().trimmed(), {s.value(2), s.value(1)});
                        std::vector<QVariantList> out;
                        for (const QVariantList& r : page.rows())
                            out.push_back(by_subject.value(r.value(at).toString().trimmed(), {0, 0}));
                        return out;
                    }}};
    d.columns = {{latin_name("mozoh"), QStringLiteral("موضوع قرارداد"), report_shows::text, 3500},
                 {latin_name("quantity"), QStringLiteral("تعداد"), report_shows::quantity, 1000},
                 {latin_name("money"), QStringLiteral("جمع كل قراردادها"), report_shows::amount, 1800}};
    kit::report_print print{latin_name("SSDBGrid1"), latin_name("gharar_SCALE_MOZOH_rep"), latin_name("gharar_SCALE_MOZOH"),
                            QStringLiteral("گزارش  آماري قراردادها بر اساس موضوع"), true,
                            QStringLiteral(":از تاريخ قرارداد "), QStringLiteral(":تا تاريخ قرارداد ")};
    // The amounts totalled, never the counts.
    print.columns = {{latin_name("mozoh"), QStringLiteral("موضوع قرارداد"), report_shows::text, 3500},
                     {latin_name("QUANTITY"), QStringLiteral("تعداد"), report_shows::quantity, 1000, false, false},
                     {latin_name("money"), QStringLiteral("مبلغ قرارداد"), report_shows::amount, 1800}};
    d.prints = {print};
    return d;
}

} // namespace

std::vector<QVariantList> item_contracts(connection& current, kit::report_years& years, short company, const QString& part,
                                         const kit::report_request& run)
{
    return over_years(current, years, run, item_parts,
                      [&](connection& conn, const QString& year, bool this_year, serial_part lines) {
                          return item_lines(conn, company, part, run, year, this_year, lines);
                      });
}

std::vector<QVariantList> subject_contracts(connection& current, kit::report_years& years, short company,
                                            const QString& mozoh, const kit::report_request& run, const QString& amount)
{
    return over_years(current, years, run, 1, [&](connection& conn, const QString& year, bool this_year, serial_part) {
        return subject_rows(conn, company, mozoh, run, year, this_year, amount);
    });
}

const kit::report_decl& goods_analysis_report()
{
    static const kit::report_decl d = make_goods();
    return d;
}

const kit::report_decl& subject_analysis_report()
{
    static const kit::report_decl d = make_subjects();
    return d;
}

const kit::report_decl& subject_comparison_report()
{
    static const kit::report_decl d = make_comparison();
    return d;
}

void register_analysis_reports()
{
    for (const kit::report_decl* d : {&goods_analysis_report(), &subject_analysis_report(), &subject_comparison_report()})
        kit::register_report(*d);
}

} // namespace kavon::contracts
