/*
 * Sums report figures across fiscal years and turns report values into text. report_years hands
 * out one connection per year and remembers the years that failed; fill_report_page asks it for
 * the years in turn, adds up by match_key what a figure reads there, then works out the derived
 * columns. A failed year is skipped until start_run() forgets it. The remaining functions choose
 * the opening period, total a model's column and format values.
 */
#include "kit/report/report_frame.h"
#include "database/empty_date.h"
#include "kit/fields/field_order.h"
#include "kit/report/report_side_worker.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/grouped_counts.h"
#include "database/store/register_store.h"
#include "database/store/settings_row.h"
#include "database/year_store.h"
#include "services/data/decimal.h"
#include "services/reports/number_format.h"

namespace kavon::kit {

namespace {
const QString amount_format = QStringLiteral("###,###");

// Judged by type, not by value: a double 5.0 is not whole, while a text counts as whole and goes
// to checked_amount.
bool is_whole(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return false;
    default:
        return true;
    }
}

} // namespace

// An absent a leaves b as it came, type included, so a sum can start from an invalid value:
// nothing + 7 is 7, 7 + 3 is a whole 10, 7 + 0.5 is the double 7.5.
QVariant added(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || a.isNull())
        return b;
    // Whole amounts exactly and wide: a sum past an amount's range is
    // refused, never wrapped.
    if (is_whole(a) && is_whole(b))
        return checked_amount(__int128(checked_amount(a, QStringLiteral("report")))
                                  + checked_amount(b, QStringLiteral("report")),
                              QStringLiteral("report"));
    return a.toDouble() + b.toDouble();
}

namespace {

// The sums of `summed` over the rows of `q` grouped by `keys`: the keys'
// values, then the sum.
std::vector<QVariantList> summed_by(const store::declared_query& q, const QStringList& keys, const QString& summed)
{
    const routines::record_set sums =
        store::grouped_counts(q, keys, QString(), {}, {{QStringLiteral("summed"), summed}}, QStringLiteral("n"));
    const int n = int(keys.size());
    return made_of(sums.rows(), [n](const QVariantList& r) { return r.mid(0, n + 1); });
}

} // namespace

report_years::report_years(QStringList years, opener open) : years_(std::move(years)), open_(std::move(open)) {}

// The opener holds current by reference, so current must outlive the years returned here, which
// are opened later, on demand.
report_years report_years::beside(connection& current, const QStringList& years)
{
    return report_years(years, [&current](const QString& year) { return year_store::open_other_year(current, year); });
}

// A failed year answers nullptr at once, so a run does not try to open it again for the next
// figure. Only db_error is turned into a failed year; another exception reaches the caller.
connection* report_years::at(const QString& year)
{
    if (failed_.contains(year))
        return nullptr;
    auto it = open_years_.find(year);
    if (it != open_years_.end() && it->second)
        return it->second.get();
    try {
        auto conn = open_(year);
        if (!conn) {
            fail(year);
            return nullptr;
        }
        // Taken before the move empties conn. The map owns the connection, and the pointer is good
        // until fail() erases the year.
        connection* out = conn.get();
        open_years_[year] = std::move(conn);
        return out;
    } catch (const db_error&) {
        fail(year);
        return nullptr;
    }
}

// Destroys the year's connection, so a pointer obtained from at() must not be used after this
// call.
void report_years::fail(const QString& year)
{
    if (!failed_.contains(year))
        failed_ << year;
    // A connection that failed a statement is opened afresh next run.
    open_years_.erase(year);
}

void report_years::start_run()
{
    failed_.clear();
}

void report_years::each(const std::function<void(const QString& year, connection& conn)>& read)
{
    for (const QString& year : years_) {
        connection* conn = at(year);
        if (!conn)
            continue;
        try {
            // Nothing is undone when read throws: what it gathered from the year before that stays
            // with the caller.
            read(year, *conn);
        } catch (const db_error&) {
            fail(year);
        }
    }
}

report_side_worker& report_years::side_worker(const QString& year, int lane)
{
    std::shared_ptr<report_side_worker>& worker = workers_[{year, lane}];
    if (!worker)
        worker = std::make_shared<report_side_worker>();
    return *worker;
}

// Narrowing goes by the first key alone, so groups the page does not hold may come back: for rows
// (5,1) and (7,2) a stored (5,2) is summed too, and fill_report_page finds no row for it.
report_figure summed_figure(const QString& name, const QStringList& match, const QStringList& keys,
                            const QString& summed,
                            std::function<store::declared_query(connection& year, short company)> rows)
{
    report_figure f;
    f.name = name;
    f.match = match;
    f.read = [keys, summed, rows](connection& year, short company,
                                                      const std::vector<QVariantList>& matched) {
        store::declared_query q = rows(year, company);
        QVariantList firsts;
        QSet<QString> seen;
        for (const QVariantList& m : matched) {
            const QString k = m.value(0).toString().trimmed();
            if (!seen.contains(k)) {
                seen.insert(k);
                firsts << k;
            }
        }
        q.in_list(keys.value(0), firsts);
        return summed_by(q, keys, summed);
    };
    return f;
}

// Texts make the key independent of the value's type, so a number 12 and a text " 12" match. The
// separator keeps neighbours apart: (1,23) and (12,3) give different keys.
QString match_key(const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& v : values)
        parts << v.toString().trimmed();
    return parts.join(QChar(0x1f));
}

std::vector<QVariantList> fill_report_page(const routines::record_set& page, short company,
                                           const std::vector<report_figure>& figures,
                                           const std::vector<report_derived>& derived, report_years& years)
{
    const QStringList& columns = page.columns();
    const size_t n = page.rows().size();
    std::vector<QVariantList> out(n);
    // Holds a row's values by column name; results are added as they come, so a later figure or
    // derived column can read an earlier one.
    std::vector<QVariantMap> named(n);
    for (size_t r = 0; r < n; ++r)
        for (int c = 0; c < columns.size(); ++c)
            named[r].insert(columns.at(c), page.rows()[r].value(c));

    for (const report_figure& f : figures) {
        // The page's distinct match values, and each row's key.
        std::vector<QString> row_keys(n);
        std::vector<QVariantList> matched;
        QSet<QString> seen;
        for (size_t r = 0; r < n; ++r) {
            QVariantList m;
            for (const QString& c : f.match)
                m << named[r].value(c);
            row_keys[r] = match_key(m);
            if (!seen.contains(row_keys[r])) {
                seen.insert(row_keys[r]);
                matched.push_back(m);
            }
        }
        QHash<QString, QVariant> sums;
        if (!matched.empty())
            for (const QString& year : years.years()) {
                connection* conn = years.at(year);
                if (!conn)
                    continue;
                try {
                    // The rows are returned before the adding starts, so a statement that throws
                    // adds nothing to this figure; fail() then makes the figures after it skip the
                    // year.
                    for (const QVariantList& s : f.read(*conn, company, matched)) {
                        const QString k = match_key(s.mid(0, int(f.match.size())));
                        // With two match columns, values 0 and 1 make the key and value 2 is the
                        // sum: 100 from one year and 50 from the next give 150.
                        sums[k] = added(sums.value(k), s.value(int(f.match.size())));
                    }
                } catch (const db_error&) {
                    years.fail(year);
                }
            }
        for (size_t r = 0; r < n; ++r) {
            // A row for which no year gave a sum gets a whole 0, not an invalid value, for the
            // derived columns to reckon with.
            const QVariant v = sums.value(row_keys[r], qint64(0));
            out[r] << v;
            named[r].insert(f.name, v);
        }
    }
    for (const report_derived& d : derived)
        for (size_t r = 0; r < n; ++r) {
            const QVariant v = d.value(named[r]);
            out[r] << v;
            named[r].insert(d.name, v);
        }
    return out;
}

// With a span from A to B, rule 1 gives A to B and any other rule B to B. A blank first date
// counts as no span.
report_period default_period(const std::optional<date_span>& span, int rule)
{
    if (!span || span->first.trimmed().isEmpty())
        return {empty_date_text, empty_date_text};
    return {rule == 1 ? span->first : span->last, span->last};
}

int period_rule(const store::login& who, const QString& setup_table)
{
    store::settings_decl decl;
    decl.table = setup_table;
    decl.columns = {QStringLiteral("date_report")};
    const store::settings_row row(decl, who);
    return row.peek().value(QStringLiteral("date_report")).toInt();
}

QString cheque_state_text(const QVariant& code)
{
    bool ok = false;
    // A text " 2 " is read as 2. What is no number, or a number without a case such as 7, ends at
    // the stored text, blanks included.
    const int c = code.toString().trimmed().toInt(&ok);
    if (ok)
        switch (c) {
        case 0:
        case 3:
            return QStringLiteral("وصول شده");
        case 1:
            return QStringLiteral("نزد صندوق");
        case 2:
            return QStringLiteral("در جريان وصول");
        case 4:
            return QStringLiteral("برگشتي");
        case 5:
            return QStringLiteral("دايره حقوقي");
        default:
            break;
        }
    return code.toString();
}

qint64 column_total(const QAbstractItemModel& rows, int column)
{
    // Each amount read exactly (a fraction rounded as shown), added wide.
    __int128 total = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant v = rows.index(r, column).data(Qt::EditRole);
        // A cell that holds no number counts as none.
        if (decimal::from_variant(v))
            total += checked_amount(v, QStringLiteral("report"));
    }
    // The total's range is checked once it is finished, so it may pass the range midway and come
    // back.
    return checked_amount(total, QStringLiteral("report"));
}

// Kaf and yeh are the Arabic ك and ي, not the Persian ک and ی, so a plain comparison with text
// holding the others fails.
const QStringList& report_letters()
{
    static const QStringList letters = {QStringLiteral("همه"), QStringLiteral("آ"), QStringLiteral("ا"), QStringLiteral("ب"),
                                        QStringLiteral("پ"), QStringLiteral("ت"), QStringLiteral("ث"), QStringLiteral("ج"),
                                        QStringLiteral("چ"), QStringLiteral("ح"), QStringLiteral("خ"), QStringLiteral("د"),
                                        QStringLiteral("ذ"), QStringLiteral("ر"), QStringLiteral("ز"), QStringLiteral("ژ"),
                                        QStringLiteral("س"), QStringLiteral("ش"), QStringLiteral("ص"), QStringLiteral("ض"),
                                        QStringLiteral("ط"), QStringLiteral("ظ"), QStringLiteral("ع"), QStringLiteral("غ"),
                                        QStringLiteral("ف"), QStringLiteral("ق"), QStringLiteral("ك"), QStringLiteral("گ"),
                                        QStringLiteral("ل"), QStringLiteral("م"), QStringLiteral("ن"), QStringLiteral("و"),
                                        QStringLiteral("ه"), QStringLiteral("ي")};
    return letters;
}

// 4.0 takes the whole format, 4.25 the one with decimals; a value that is no number reads as 0 and
// counts as whole.
QString quantity_format(const QVariant& value)
{
    const double v = value.toDouble();
    return v == std::floor(v) ? amount_format : QStringLiteral("###,###.##");
}

QString report_text(report_shows shows, const QVariant& value, bool print)
{
    switch (shows) {
    case report_shows::text:
        return value.toString().trimmed();
    case report_shows::stored:
        return value.toString();
    case report_shows::absolute_amount: {
        if (print)
            return format_value(value, amount_format);
        // A whole amount stays an integer, so a large one loses no digits by way of a double.
        if (is_whole(value))
            return format_value(qAbs(value.toLongLong()), amount_format);
        return format_value(std::fabs(value.toDouble()), amount_format);
    }
    case report_shows::amount:
        return format_value(value, amount_format);
    case report_shows::quantity:
        return format_value(value, quantity_format(value));
    case report_shows::cheque_state:
        return cheque_state_text(value);
    case report_shows::decimals:
        // A null is made 0 first, so an empty cell shows as a zero.
        return format_value(value.isValid() && !value.isNull() ? value : QVariant(0), QStringLiteral("###,##0.0#"));
    }
    return value.toString();
}

} // namespace kavon::kit
