/*
 * Two views of the expected receipts and payments of the company's running contracts: a listing of
 * the schedule rows over a period, and a month-by-month comparison of one year with its printed
 * form. Both build their queries from the same helpers, which pick the contracts first and then
 * the schedule rows linked to them. Sums are cut into ranges of contract serials, read side by
 * side on several connections and added up again. The comparison's figures go from the query into
 * the screen's grid model, and the print takes them from that model without reading the database
 * again. Registration makes the listing, the screen and its print known to the program.
 */
#include "contracts/reports/contract_schedule_reports.h"
#include "contracts/field_names.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "contracts/reports/contract_reports.h"
#include "contracts/reports/contract_status_details.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/declared_query.h"
#include "database/store/grouped_counts.h"
#include "database/store/register_store.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_screen.h"
#include "kit/report/report_side_read.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/reports/number_format.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_windows.h"
#include "services/ui/busy.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

// Compared for equality with the contract's `situation`, so this text must match the stored one
// letter for letter.
const QString running = QStringLiteral("در حال اجرا");
const QString amount_format = QStringLiteral("###,###");
// A year's schedule is summed over ranges of about this many contract
// serials, at most this many of them side by side.
constexpr qint64 slice_serials = 60000;
// The monthly comparison reads two sides for each range, so 8 ranges there mean up to 16 reads at
// once: one on the caller's connection and 15 beside it.
constexpr int most_slices = 8;

// Kinds whose schedule money counts as paid; the next list holds those counted as received. The
// rows' money columns, the totals and the monthly sums all use these two lists, so they agree on a
// row's side. A kind in neither list counts on neither side.
QStringList paid_kinds() { return {QStringLiteral("خريد"), QStringLiteral("خريد خدمات")}; }
QStringList received_kinds() { return {QStringLiteral("فروش"), QStringLiteral("فروش خدمات"), QStringLiteral("ساخت و توليد")}; }

// The company's contracts' serials cut into ranges of about `per_slice`
// serials each, at most `most` of them: each range of a year's schedule is
// summed on a connection of its own, side by side with the others.
std::vector<std::pair<qint64, qint64>> serial_slices(connection& conn, short company, qint64 per_slice, int most)
{
    // Reads the lowest serial or, with `last`, the highest, as the first row of an ordered read.
    const auto end = [&](bool last) {
        store::declared_query q(conn, latin_name("gharar_sanad"));
        q.select({latin_name("serial")}).equal(latin_name("company"), company).order_by(latin_name("serial"), last).limit(1);
        return q.scalar();
    };
    // A company with no contracts yields no serial and so no ranges: callers then start no reads
    // and their sums stay 0.
    const QVariant first = end(false);
    if (!first.isValid() || first.isNull())
        return {};
    const qint64 low = first.toLongLong(), high = end(true).toLongLong();
    const qint64 span = high - low + 1;
    // The whole-number division rounds down, so ranges come out at `per_slice` or somewhat wider.
    // Serials 1 to 150000 with 60000 a slice give 2 ranges, and a span of 1000000 gives 16, cut to
    // 8 of 125000 each. The lower bound of 1 keeps a short span as one range and the divisions
    // below from dividing by 0.
    const qint64 count = std::clamp<qint64>(span / per_slice, 1, most);
    std::vector<std::pair<qint64, qint64>> out;
    // Each range ends one below the start of the next, so no serial is summed twice or left out: 1
    // to 150000 in two gives 1 to 75000 and 75001 to 150000. The last one ends at `high` itself.
    for (qint64 k = 0; k < count; ++k)
        out.emplace_back(low + span * k / count, k + 1 == count ? high : low + span * (k + 1) / count - 1);
    return out;
}

// Reads side by side, each on a connection of its own to the database of
// `conn` and the first on `conn` meanwhile; their results in order.
using range_read = std::function<routines::record_set(connection& on)>;
// The result at index k belongs to `reads[k]`, which callers rely on to tell whose sums they hold.
// No reads give no results.
std::vector<routines::record_set> side_by_side(connection& conn, const std::vector<range_read>& reads)
{
    using side_read = kit::report_side_read<routines::record_set>;
    // These are created before the first read runs on `conn`, so that they can work during it;
    // their results are taken only afterwards.
    std::vector<std::unique_ptr<side_read>> beside;
    // Starts at 1 because read 0 is kept for `conn`. Each read is copied into its lambda, which
    // therefore does not refer back to the caller's list.
    for (size_t k = 1; k < reads.size(); ++k)
        beside.push_back(std::make_unique<side_read>(conn, nullptr, [read = reads[k]](connection& here, connection*) {
            return read(here);
        }));
    std::vector<routines::record_set> out;
    if (!reads.empty())
        out.push_back(reads.front()(conn));
    for (auto& read : beside)
        out.push_back(read->take(conn, nullptr));
    return out;
}

// The company's running contracts (any final state), of `kinds` when given.
store::declared_query running_contracts(connection& conn, short company, const QStringList& kinds = {})
{
    store::declared_query q(conn, latin_name("gharar_sanad"));
    q.equal(latin_name("company"), company).equal(latin_name("situation"), running);
    // An empty list means every kind, not none.
    if (!kinds.isEmpty()) {
        QVariantList k;
        for (const QString& kind : kinds)
            k << kind;
        q.in_list(latin_name("no"), k);
    }
    return q;
}

// The schedule rows of those contracts: looked for row by row, as a page
// read in order or a period's sum wants them; `summed`: among the
// contracts' serials read once, as a sum over a whole year reads them
// faster.
store::declared_query schedule_of(connection& conn, short company, const store::declared_query& contracts, bool summed = false)
{
    store::declared_query q(conn, latin_name("gharar_sanad_money"));
    q.equal(latin_name("company"), company);
    // Both columns are needed in the link: the serial ties the row to its contract, and the
    // company keeps the match within one company.
    const std::vector<std::pair<QString, QString>> link{{latin_name("serial"), latin_name("serial")}, {latin_name("company"), latin_name("company")}};
    if (summed)
        q.among_lines(contracts, link);
    else
        q.has_line(contracts, link);
    return q;
}

// The schedule rows a run lists: of the period, of running contracts (of
// `kinds` when given) whose party is in the register; of the contracts
// whose serials lie in `serials` when given.
store::declared_query listed_schedule(connection& conn, short company, const kit::report_request& r,
                                      const QStringList& kinds = {},
                                      std::optional<std::pair<qint64, qint64>> serials = std::nullopt)
{
    store::declared_query contracts = running_contracts(conn, company, kinds);
    // The contract's `person` is matched with the register's `serial` within the same company, so
    // a contract whose party has no register line drops out together with its schedule rows.
    contracts.has_line(store::declared_query(conn, latin_name("file_person")), {{latin_name("person"), latin_name("serial")}, {latin_name("company"), latin_name("company")}});
    if (serials)
        contracts.range(latin_name("serial"), serials->first, serials->second);
    store::declared_query q = schedule_of(conn, company, contracts);
    // Linked rows carry their contract's serial, so repeating the range here changes no result; it
    // lets the schedule table be narrowed by its own column too.
    if (serials)
        q.range(latin_name("serial"), serials->first, serials->second);
    kit::apply_conditions(q, r.extra);
    return q;
}

// The contract's number, party and kind beside each schedule row of a page.
kit::report_lookup contract_lookup()
{
    // The values pushed for each row below must stand in the order of these names.
    return {{latin_name("number"), latin_name("person"), latin_name("no"), latin_name("person_name"), latin_name("no_person")},
            [](connection& conn, short company, const routines::record_set& page) {
                // The position is looked up by name in the page, so the report's select may change
                // its order but must keep `serial`.
                const int serial = int(page.columns().indexOf(latin_name("serial")));
                store::declared_query q(conn, latin_name("gharar_sanad"));
                // The numbered `value()` calls below follow this order: 0 serial, 1 number, 2
                // person, 3 kind.
                q.select({latin_name("serial"), latin_name("number"), latin_name("person"), latin_name("no")})
                    .equal(latin_name("company"), company)
                    .in_list(latin_name("serial"), distinct_texts(page.rows(), serial));
                const routines::record_set contracts = q.rows();
                // Several schedule rows may share one contract, so the contracts are read once for
                // the page and found again by trimmed serial text.
                QHash<QString, QVariantList> by_serial;
                for (const QVariantList& c : contracts.rows())
                    by_serial.insert(c.value(0).toString().trimmed(), c);
                const QHash<QString, party_name> parties = party_names(conn, company, distinct_texts(contracts.rows(), 2));
                // One entry for each page row, in page order, even where nothing was found: a
                // missing contract or party gives an empty list or name and so blank texts, and
                // the following rows keep their places.
                std::vector<QVariantList> out;
                for (const QVariantList& r : page.rows()) {
                    const QVariantList c = by_serial.value(r.value(serial).toString().trimmed());
                    const party_name p = parties.value(c.value(2).toString().trimmed());
                    out.push_back({c.value(1).toString().trimmed(), c.value(2).toString().trimmed(),
                                   c.value(3).toString().trimmed(), p.name, p.kind});
                }
                return out;
            }};
}

// Makes a money column that shows the row's amount when its contract is of one of `kinds`, and 0
// otherwise. It needs `money` from the row itself and `no` from contract_lookup. A sale row of 500
// shows 500 under `money_res` and 0 under `money_pay`.
kit::report_derived side(const char* name, QStringList kinds)
{
    return {latin_name(name), [kinds = std::move(kinds)](const QVariantMap& row) {
                return QVariant(kinds.contains(row.value(latin_name("no")).toString().trimmed())
                                    ? row.value(latin_name("money")).toLongLong()
                                    : qint64(0));
            }};
}

kit::report_decl make_probable()
{
    kit::report_decl d = contract_report_decl();
    d.form_name = latin_name("gharar_pay_res");
    d.caption = QStringLiteral("گزارش ريز دريافت و پرداخت احتمالي در يك دوره & قراردادها");
    d.date_label = QStringLiteral("از تاريخ  ");
    d.situations = false;
    d.read_years = false;
    d.span = contract_span;
    d.period_rule = 1;
    d.run_at_opening = false;
    d.party_button = false;
    d.listed_by_key = false;   // a schedule row has no key of its own
    // The select must keep `serial` for the contract lookup and `money` for the two derived
    // columns. Ordering by serial first keeps a contract's rows together, by date within it.
    d.rows = [](const store::login& who, const kit::report_request& r) {
        store::declared_query q = listed_schedule(who.db(), who.company, r);
        q.select({latin_name("serial"), latin_name("date"), latin_name("money")});
        q.order_by(latin_name("serial")).order_by(latin_name("date"));
        return q;
    };
    d.lookups = {contract_lookup()};
    d.derived = {side("money_pay", paid_kinds()), side("money_res", received_kinds())};
    d.columns = {{latin_name("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                 {latin_name("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                 {latin_name("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2800},
                 {latin_name("money_res"), QStringLiteral("مبلغ دريافتي"), report_shows::amount, 1500},
                 {latin_name("money_pay"), QStringLiteral("مبلغ پرداختي"), report_shows::amount, 1500},
                 {latin_name("no"), QStringLiteral("نوع قرارداد"), report_shows::text, 1200, true},
                 {latin_name("serial"), latin_name("serial"), report_shows::text, 0, true},
                 {latin_name("person"), latin_name("person"), report_shows::text, 0, true}};
    // Each total one grouped statement over the same rows for each range of
    // the contracts' serials, the ranges summed side by side.
    const auto summed = [](QStringList kinds) {
        // The kinds, the request and the company are copied into each read, since the reads run on
        // other connections while this function goes on.
        return [kinds = std::move(kinds)](const store::login& who, const kit::report_request& r) {
            std::vector<range_read> reads;
            for (const auto& range : serial_slices(who.db(), who.company, slice_serials, most_slices))
                reads.push_back([kinds, r, range, company = who.company](connection& on) {
                    // Grouping by company gives at most one row for each range, because the query
                    // is already held to one company. In that row column 0 is the company and
                    // column 1 the summed money.
                    return store::grouped_counts(listed_schedule(on, company, r, kinds, range), {latin_name("company")}, QString(), {},
                                                 {{latin_name("summed"), latin_name("money")}}, latin_name("n"));
                });
            // The ranges do not overlap, so their sums simply add up. A range without matching
            // rows returns no row and is passed over, and with no contracts at all the total is 0.
            qint64 sum = 0;
            for (const routines::record_set& part : side_by_side(who.db(), reads))
                if (!part.empty())
                    sum += part.rows().front().value(1).toLongLong();
            return sum;
        };
    };
    // Each total filters in the query by the same kinds its money column tests in side(), so a
    // total and the column it stands under cover the same contracts.
    d.totals = {{latin_name("sum_res"), QStringLiteral("جمع دريافت"), latin_name("money_res"), latin_name("0"), summed(received_kinds())},
                {latin_name("sum_pay"), QStringLiteral("جمع پرداخت"), latin_name("money_pay"), latin_name("0"), summed(paid_kinds())}};
    kit::report_print print{latin_name("SSDBGrid1"), latin_name("gharar_pay_res_rep"), latin_name("gharar_pay_res"),
                            QStringLiteral("گزارش دريافت و پرداخت احتمالي در يک دوره"), true,
                            QStringLiteral(":از تاريخ قرارداد "), QStringLiteral(":تا تاريخ قرارداد ")};
    print.columns = {{latin_name("number"), QStringLiteral("شماره قرارداد"), report_shows::text, 1200},
                     {latin_name("date"), QStringLiteral("تاريخ قرارداد"), report_shows::text, 1100},
                     {latin_name("person_name"), QStringLiteral("طرف قرارداد"), report_shows::text, 2800},
                     {latin_name("no"), QStringLiteral("نوع قرارداد"), report_shows::text, 1200},
                     {latin_name("money_res"), QStringLiteral("مبلغ دريافتي"), report_shows::amount, 1500},
                     {latin_name("money_pay"), QStringLiteral("مبلغ پرداختي"), report_shows::amount, 1500}};
    d.prints = {print};
    return d;
}

// Indexed by month number less one. The first name ends in a space, which the print trims off.
const QStringList month_names = {QStringLiteral("فروردين "), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                                 QStringLiteral("تير"),      QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                                 QStringLiteral("مهر"),      QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                 QStringLiteral("دي"),       QStringLiteral("بهمن"),     QStringLiteral("اسفند")};

// The grid's columns, right to left: month, receipts, payments, balance.
enum month_column { month_name = 0, month_received, month_paid, month_balance };

} // namespace

// Built on the first call and kept until the program ends, so the returned reference may be held,
// as registration gets it.
const kit::report_decl& probable_receipts_report()
{
    static const kit::report_decl d = make_probable();
    return d;
}

// Returns twelve months and then a total row, thirteen in all, or nothing when the year has no
// schedule rows of running contracts. The party's register line is not asked for here, as it is in
// listed_schedule, so sums of the two views can differ for contracts without one.
std::vector<month_figures> monthly_comparison(connection& conn, short company, const QString& year)
{
    const QString y = year.trimmed();
    std::vector<month_figures> months(12);
    for (int m = 0; m < 12; ++m)
        months[size_t(m)].month = month_names.at(m);
    // Tells a year whose sums come to 0 from a year with no rows on either side; the figures alone
    // could not.
    bool any = false;
    // The year's sums of one side by date over the contracts of a range of
    // serials, each condition met in the indexes alone.
    const auto side_sums = [company, y](connection& on, bool receiving, qint64 from, qint64 to) {
        store::declared_query contracts = running_contracts(on, company, receiving ? received_kinds() : paid_kinds());
        contracts.range(latin_name("serial"), from, to);
        store::declared_query rows = schedule_of(on, company, contracts, true);
        // Dates are compared as year/month/day text, and day 99 lies above every real day, so the
        // whole last month is included.
        rows.range(latin_name("serial"), from, to).range(latin_name("date"), y + QStringLiteral("/01/01"), y + QStringLiteral("/12/99"));
        return store::grouped_counts(rows, {latin_name("date")}, QString(), {}, {{latin_name("summed"), latin_name("money")}}, latin_name("n"));
    };
    // Each side of each range read on a connection of its own.
    struct part {
        bool receiving;
        std::pair<qint64, qint64> serials;
    };
    // Filled in step with `reads`: entry k says which side the sums at k belong to, since the
    // result rows carry only date and money.
    std::vector<part> parts;
    std::vector<range_read> reads;
    for (const auto& range : serial_slices(conn, company, slice_serials, most_slices))
        for (const bool receiving : {true, false}) {
            parts.push_back({receiving, range});
            reads.push_back([side_sums, receiving, range](connection& on) {
                return side_sums(on, receiving, range.first, range.second);
            });
        }
    const std::vector<routines::record_set> sums = side_by_side(conn, reads);
    for (size_t k = 0; k < sums.size(); ++k) {
        const bool receiving = parts[k].receiving;
        for (const QVariantList& r : sums[k].rows()) {
            // Takes the two digits after a four-digit year and a slash: "1402/05/17" gives 5,
            // which lands in entry 4. Text that is not a number gives 0 and is skipped with
            // anything else outside 1 to 12, which keeps the index within the twelve entries.
            const int month = r.value(0).toString().trimmed().mid(5, 2).toInt();
            if (month < 1 || month > 12)
                continue;
            any = true;
            (receiving ? months[size_t(month - 1)].received : months[size_t(month - 1)].paid) += r.value(1).toLongLong();
        }
    }
    // A row of another kind ("متفرقه") is a schedule row too: the months
    // show, with nothing in them.
    if (!any) {
        // No kinds are passed, so rows of running contracts of every kind count here.
        store::declared_query others = schedule_of(conn, company, running_contracts(conn, company), true);
        others.range(latin_name("date"), y + QStringLiteral("/01/01"), y + QStringLiteral("/12/99"));
        if (!others.exists())
            return {};
    }
    month_figures total{QStringLiteral("جمع نهايي")};
    for (const month_figures& m : months) {
        total.received += m.received;
        total.paid += m.paid;
    }
    // Added only after the loop, so that the total is not summed into itself.
    months.push_back(total);
    return months;
}

monthly_comparison_screen::monthly_comparison_screen(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    QVBoxLayout* column = kit::begin_child_screen(this, latin_name("gharar_scale_final"),
                                                  QStringLiteral("مقايسه دريافت و پرداخت احتمالي در ماههاي سال  & قراردادها"));
    auto* buttons = new QHBoxLayout;
    QPushButton* m_calc = kit::named_button(this, latin_name("m_calc"), QStringLiteral("محاسبه"));
    m_calc->setAutoDefault(false);
    buttons->addWidget(m_calc);
    buttons->addStretch(1);
    column->addLayout(buttons);
    grid_ = new kit::data_grid(latin_name("SSDBGrid1"), this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The four columns must exist before the headers are set below, and they stand in the order of
    // month_column.
    rows_ = new QStandardItemModel(0, 4, grid_);
    const QStringList captions = {QStringLiteral("ماه"), QStringLiteral("جمع دريافت"), QStringLiteral("جمع پرداخت"),
                                  QStringLiteral("مانده")};
    const QStringList names = {latin_name("month"), latin_name("sum_res"), latin_name("sum_pay"), latin_name("mandeh")};
    for (int c = 0; c < 4; ++c) {
        rows_->setHeaderData(c, Qt::Horizontal, captions.at(c));
        rows_->setHeaderData(c, Qt::Horizontal, names.at(c), Qt::UserRole);
    }
    grid_->set_source(rows_);
    grid_->setColumnWidth(month_name, twips(1500));
    for (int c = month_received; c <= month_balance; ++c)
        grid_->setColumnWidth(c, twips(1800));
    column->addWidget(grid_, 1);
    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    resize(720, 480);
    // The screen opens already filled. This comes last because calculate() writes into the model
    // created above.
    calculate();
}

void monthly_comparison_screen::calculate()
{
    busy_guard busy;
    // Emptied before the read, so a database error leaves an empty grid and not the figures of an
    // earlier run.
    rows_->setRowCount(0);
    std::vector<month_figures> months;
    try {
        months = monthly_comparison(kit::session_connection(state_), state_.current_company, state_.current_fiscal_year);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    // The rows must exist before index() can give a valid place to write to.
    rows_->setRowCount(int(months.size()));
    for (int r = 0; r < int(months.size()); ++r) {
        const month_figures& m = months[size_t(r)];
        // In the order of month_column from `month_received` on, since the loop below adds c to
        // that column.
        const qint64 values[] = {m.received, m.paid, m.balance()};
        rows_->setData(rows_->index(r, month_name), m.month);
        for (int c = 0; c < 3; ++c) {
            const QModelIndex i = rows_->index(r, month_received + c);
            rows_->setData(i, format_value(values[c], amount_format), Qt::DisplayRole);
            // The plain number is kept beside the formatted text because the print reads this role
            // and formats it anew.
            rows_->setData(i, values[c], Qt::UserRole);
        }
        // The balance alone is coloured: blue above 0, else red.
        rows_->setData(rows_->index(r, month_balance), QBrush(m.balance() > 0 ? Qt::blue : Qt::red), Qt::ForegroundRole);
    }
}

QWidget* show_monthly_print(const monthly_comparison_screen& screen, const report_context& context)
{
    // An empty grid gives no print and a null result, which the caller must expect.
    const QAbstractItemModel* rows = screen.grid()->model();
    if (!rows || rows->rowCount() == 0)
        return nullptr;
    print_form_def def;
    def.name = latin_name("GHARAR_SCALE_FINAL_REP");
    def.title_key = latin_name("GHARAR_SCALE_FINAL");
    def.restyle = false;   // its own fonts, margins, paper and page settings
    def.zoomed = false;    // and its window, whatever the zoom
    def.layout = [] {
        report_layout layout;
        layout.name = latin_name("GHARAR_SCALE_FINAL_REP");
        layout.print_width = 11000;
        // The whole table stands in this one band, so its height must hold every line: 1900 + 14 *
        // 330 is 6520, while the thirteenth line starts at 1500 + 13 * 330 = 5790 and ends at
        // 6090.
        report_band header = band_of(band_kind::page_header, latin_name("PageHeader"), 1900 + 14 * 330);
        auto& c = header.controls;
        c.push_back(placed_text(control_kind::label, latin_name("company_name1"), QString(), 3000, 100, 5000, 285, text_align::center));
        c.push_back(placed_text(control_kind::label, latin_name("company_name2"), QString(), 3000, 400, 5000, 285, text_align::center));
        c.push_back(placed_text(control_kind::label, latin_name("company_name3"), QString(), 3000, 700, 5000, 285, text_align::center));
        c.push_back(placed_text(control_kind::label, latin_name("Label11"), QStringLiteral("مقايسه دريافت و پرداخت احتمالي در ماههاي سال"),
                                2500, 1000, 6000, 330, text_align::center));
        c.push_back(placed_text(control_kind::label, latin_name("date_time"), QString(), 200, 100, 2500, 285, text_align::left));
        c.push_back(placed_text(control_kind::picture, latin_name("Image1"), QString(), 9500, 100, 1200, 800));
        const int top = 1500, step = 330;
        const int lefts[] = {600, 3100, 5600};   // balance, payments, receipts
        const QStringList heads = {QStringLiteral("مانده نهائي"), QStringLiteral("جمع پرداخت"), QStringLiteral("جمع دريافت ")};
        c.push_back(placed_text(control_kind::label, latin_name("Label_month"), QStringLiteral("ماه"), 8200, top, 2000, 300));
        for (int k = 0; k < 3; ++k)
            c.push_back(placed_text(control_kind::label, QStringLiteral("Label_c%1").arg(k), heads.at(k), lefts[k], top, 2400, 300));
        for (int n = 1; n <= 13; ++n) {
            const int y = top + n * step;
            c.push_back(placed_text(control_kind::label, QStringLiteral("Label_m%1").arg(n),
                                    n <= 12 ? month_names.at(n - 1).trimmed() : QStringLiteral("جمع"), 8200, y, 2000, 300));
            for (int k = 0; k < 3; ++k) {
                // The name carries line and column, both needed again when the form is filled:
                // MONTH5C2 is the receipts of the fifth month, and MONTH13C0 the balance of the
                // total row.
                report_control f = placed_text(control_kind::field, QStringLiteral("MONTH%1C%2").arg(n).arg(k), QString(),
                                               lefts[k], y, 2400, 300);
                f.border = border_all;
                c.push_back(f);
            }
        }
        layout.bands.push_back(header);
        return layout;
    };
    auto form = std::make_unique<print_form>(def, context);
    // Filled from the grid as it stands: balance, payments, receipts.
    for (int r = 0; r < rows->rowCount() && r < 13; ++r)
        for (int k = 0; k < 3; ++k) {
            // The print's columns run opposite to the grid's, so k is mapped to a grid column and
            // not added to one; it must agree with the order of `lefts` and `heads`.
            const int column = k == 0 ? month_balance : k == 1 ? month_paid : month_received;
            form->set_text(QStringLiteral("MONTH%1C%2").arg(r + 1).arg(k),
                           format_value(rows->index(r, column).data(Qt::UserRole), amount_format));
        }
    // The preview takes over the filled form, so every text must be set before this line.
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

void register_schedule_reports()
{
    kit::register_report(probable_receipts_report());
    kit::add_child_screen<monthly_comparison_screen>(latin_name("gharar_scale_final"));
    print_form_registry::instance().add_for<const monthly_comparison_screen>(
        latin_name("GHARAR_SCALE_FINAL_REP"),
        [](const monthly_comparison_screen& screen, const report_context& context) { return show_monthly_print(screen, context); });
}

} // namespace kavon::contracts
