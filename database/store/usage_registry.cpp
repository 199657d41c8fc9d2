/*
 * Answers where a code of a named domain is still in use, by querying the table columns listed for
 * that domain in position order until one of them holds it. The domains live in one shared list:
 * the builder calls set each one up, contributions insert further places into it, and lookups by
 * name read the same list, so a place counts only for checks made after its contribution. A
 * single-code check first asks cheaply whether the code stands in a column at all, then repeats a
 * hit with the place's conditions and company, and only then reads the text for the message. The
 * check over a work table of codes finds one used code and hands it to the single-code check,
 * while the range check reads labelled places only.
 */
#include "database/store/usage_registry.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "database/store/declared_store.h"

#include <algorithm>
#include <stdexcept>

namespace kavon::store {

// Returned by reference: contributions change the list in place, and find() and domain() hand out
// addresses inside it, so adding or removing a domain while one of those is held could leave it
// dangling.
std::vector<usage_registry>& usage_domains();   // usage_domains.cpp
std::vector<usage_registry> declared_usage_domains();

namespace {

// Places a domain declares without a position take 10, 20, 30 ... in their
// order; contributed places keep theirs; the list is then kept by position.
template <class Place> void arrange_by_position(std::vector<Place>& places)
{
    // Counts only the places without a position, so explicit ones use up no number. Declared as 0,
    // 0, 15 the places become 10, 20, 15 and are kept as 10, 15, 20.
    int own = 0;
    for (Place& p : places)
        if (p.position == 0)
            p.position = 10 * ++own;
    // The stable sort leaves places with equal positions in the order they were listed.
    // insert_contributed does a binary search on this list and needs it sorted.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.position < b.position; });
}

// Names match without regard to case, and the result points into the shared list, so a change made
// through it is seen by later lookups.
usage_registry* domain_named(const QString& name)
{
    for (usage_registry& d : usage_domains())
        if (d.name().compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// The domain a place is contributed to; `list` names the place's kind in
// the refusals ("usage", "rewrite").
usage_registry& contributed_to(const QString& domain, int position, const QString& table, const char* list)
{
    // Checked before the domain is looked up, so a place lacking a position gives the logic_error
    // even when the domain is undeclared too. Zero is the default of the field and stands for "not
    // given"; negative numbers are refused with it.
    if (position <= 0)
        throw std::logic_error(std::string("a contributed ") + list + " place needs a position: " + table.toStdString());
    if (usage_registry* d = domain_named(domain))
        return *d;
    throw db_error(-44, QStringLiteral("usage_registry"), QStringLiteral("no usage domain %1").arg(domain));
}

// A contributed place goes in at its position. The same place contributed
// again is taken once; another place at a held position is refused (`what`
// names the list in the refusal: "" or "rewrite ").
template <class Place, class Same>
void insert_contributed(std::vector<Place>& places, Place place, const QString& domain, const char* what,
                        Same same)
{
    // Finds the first place whose position is not below the new one, which is both where a clash
    // would stand and where the insertion keeps the order. With 10, 20, 30 held, 25 goes in before
    // 30, while 20 meets the place already there and is either a repeat or refused.
    auto at = std::lower_bound(places.begin(), places.end(), place.position,
                               [](const Place& p, int position) { return p.position < position; });
    if (at != places.end() && at->position == place.position) {
        if (same(*at, place))
            return;
        throw std::logic_error(QStringLiteral("usage domain %1: %2position %3 is held by %4, not %5")
                                   .arg(domain, QLatin1String(what))
                                   .arg(place.position)
                                   .arg(at->table, place.table)
                                   .toStdString());
    }
    places.insert(at, std::move(place));
}

} // namespace

usage_registry::usage_registry(QString name, std::vector<usage_place> places)
    : name_(std::move(name)), places_(std::move(places))
{
    arrange_by_position(places_);
}

// Works on copies, so the shared domain keeps its own wording and order. The result is built from
// the name and places alone: rewrites, lock and owner are empty in it, and zero codes are at their
// default.
usage_registry usage_registry::arranged(const std::vector<usage_wording>& order) const
{
    std::vector<usage_place> out;
    out.reserve(order.size());
    for (const usage_wording& w : order) {
        const auto at = std::find_if(places_.begin(), places_.end(),
                                     [&w](const usage_place& p) { return p.position == w.position; });
        if (at == places_.end())
            throw std::logic_error(QStringLiteral("usage domain %1 holds no place at %2")
                                       .arg(name_)
                                       .arg(w.position)
                                       .toStdString());
        usage_place p = *at;
        // An empty field in the wording means "keep the place's own", so a wording cannot blank a
        // message. Given kinds replace the whole list of kind texts; they are not merged with it.
        if (!w.message.isEmpty())
            p.message = w.message;
        if (!w.kinds.empty())
            p.kinds = w.kinds;
        if (!w.other_kinds.isEmpty())
            p.other_kinds = w.other_kinds;
        // The constructor sorts by position, so the old numbers would undo the caller's order.
        // Asked for as 30, 10, the places are renumbered 10, 20 and the former 30 stays first.
        p.position = 10 * int(out.size() + 1);
        out.push_back(std::move(p));
    }
    return usage_registry(name_, std::move(out));
}

usage_place usage_at(int position, const QString& table, const QString& column, const QString& message,
                     const QString& company_column, const QString& detail_column)
{
    usage_place p;
    p.table = table;
    p.column = column;
    p.message = message;
    p.company_column = company_column;
    p.detail_column = detail_column;
    p.position = position;
    return p;
}

namespace {

// Tells a repeated contribution from a clash at a held position: true makes insert_contributed
// drop the new place silently, false makes it throw.
bool same_place(const usage_place& a, const usage_place& b)
{
    return a.table == b.table && a.column == b.column && a.conditions == b.conditions && a.message == b.message &&
           a.kind_column == b.kind_column && a.detail_column == b.detail_column;
}

} // namespace

void usage_registry::contribute(const QString& domain, usage_place place)
{
    usage_registry& d = contributed_to(domain, place.position, place.table, "usage");
    insert_contributed(d.places_, std::move(place), domain, "", same_place);
}

// Replaces any rewrite list and lock set before. The list is arranged before it is stored, because
// contribute_rewrite later inserts into it by binary search. Like the other setters it returns the
// domain itself, so that calls can be chained.
usage_registry& usage_registry::rewriting(QString lock, std::vector<rewrite_place> places)
{
    rewrite_lock_ = std::move(lock);
    arrange_by_position(places);
    rewrites_ = std::move(places);
    return *this;
}

usage_registry& usage_registry::without_zero_codes()
{
    zero_codes_ = false;
    return *this;
}

usage_registry& usage_registry::owned_by(QString table, QString column)
{
    owner_table_ = std::move(table);
    owner_column_ = std::move(column);
    return *this;
}

QString usage_registry::code_lock() const
{
    // A rewrite lock wins over the owner's table lock. With neither a lock nor an owner this
    // returns the empty rewrite lock, which callers read as "no lock".
    if (!rewrite_lock_.isEmpty() || owner_table_.isEmpty())
        return rewrite_lock_;
    return table_lock(owner_table_);
}

void usage_registry::contribute_rewrite(const QString& domain, rewrite_place place)
{
    usage_registry& d = contributed_to(domain, place.position, place.table, "rewrite");
    insert_contributed(d.rewrites_, std::move(place), domain, "rewrite ",
                       [](const rewrite_place& a, const rewrite_place& b) {
                           // value_of takes no part in the comparison, since two std::function
                           // objects cannot be compared with each other.
                           return a.table == b.table && a.column == b.column && a.conditions == b.conditions;
                       });
}

std::vector<usage_registry> usage_registry::declared()
{
    return declared_usage_domains();
}

const usage_registry* usage_registry::find(const QString& name)
{
    return domain_named(name);
}

const usage_registry& usage_registry::domain(const QString& name)
{
    if (const usage_registry* d = find(name))
        return *d;
    throw db_error(-44, QStringLiteral("usage_registry"), QStringLiteral("no usage domain %1").arg(name));
}

QStringList usage_registry::domains()
{
    QStringList out;
    for (const usage_registry& d : usage_domains())
        out << d.name();
    return out;
}

namespace {

// Relies on the column order first_use selects: detail first, tail second. A detail of 17 with the
// tail Office gives "17 - Office"; without a detail column the row is not read at all.
QString detail_text(const usage_place& place, const QVariantList& row)
{
    if (place.detail_column.isEmpty())
        return {};
    QString out = row.value(0).toString();
    if (!place.detail_tail.isEmpty())
        out += QStringLiteral(" - ") + row.value(1).toString();
    return out;
}

// The message of one using row of a place with kinds: the kind's text and
// the detail, or the empty text (silent) for a kind without a text.
QString kind_message(const usage_place& place, qint64 kind, const QString& detail)
{
    // The first entry for a kind wins. A null kind in the row arrives here as 0, because
    // toLongLong gives 0 for null, and so takes the text of kind 0 if there is one.
    for (const usage_kind_text& k : place.kinds)
        if (k.kind == kind)
            return k.message + detail;
    return place.other_kinds;
}

// A place whose text column holds the code as a number: the rows whose
// text holds the digits, read a page at a time in the detail's order, until
// one reads as the number itself.
std::optional<QString> number_text_use(connection& conn, const usage_place& place, const QString& column,
                                       const QVariant& value, std::optional<qint64> company)
{
    bool ok = false;
    const qint64 wanted = value.toString().trimmed().toLongLong(&ok);
    // A value that is no whole number cannot equal any text read as one, so the place is passed
    // over without a query.
    if (!ok)
        return std::nullopt;
    // The search goes by the digits without the sign, as leading zeros may stand between the two:
    // -12 can be held as "-012", which contains "12" but not "-12". The sign is settled by the
    // number comparison below.
    const QString digits = QString::number(wanted < 0 ? -wanted : wanted);
    // Builds a fresh query on each call, because the existence check and each page need the same
    // filter with different selection and paging.
    const auto narrowed = [&] {
        declared_query q(conn, place.table);
        q.contains_text(column, digits);
        for (const auto& [c, v] : place.conditions)
            q.equal(c, v);
        if (company && !place.company_column.isEmpty() && q.table().column(place.company_column))
            q.equal(place.company_column, *company);
        return q;
    };
    if (!narrowed().exists())
        return std::nullopt;
    // The code column stays first, the detail second when there is one, and the kind last. The
    // loop below reads them by those places: front, value(1) and back.
    QStringList picked{column};
    if (!place.detail_column.isEmpty())
        picked << place.detail_column;
    if (!place.kind_column.isEmpty())
        picked << place.kind_column;
    constexpr int page = 500;
    for (int offset = 0;; offset += page) {
        declared_query q = narrowed();
        q.select(picked);
        if (!place.detail_column.isEmpty())
            q.order_by(place.detail_column);
        const routines::record_set rows = q.limit(page, offset).rows();
        for (const QVariantList& row : rows.rows()) {
            bool is_number = false;
            // Containing the digits is only a first sieve. For 12 the texts "012", "512" and "12a"
            // all pass it, but only "012" reads as 12.
            const qint64 held = row.front().toString().trimmed().toLongLong(&is_number);
            if (!is_number || held != wanted)
                continue;
            // Without a detail column, value(1) could be the kind, so the detail must not be read
            // from it then.
            const QString detail = place.detail_column.isEmpty() ? QString() : row.value(1).toString();
            if (!place.kind_column.isEmpty())
                return kind_message(place, row.back().toLongLong(), detail);
            return place.message + detail;
        }
        // A page that is not full is the last one. With 1200 candidates the reads start at 0, 500
        // and 1000, and the third brings 200 rows and ends the look; exactly 500 candidates cost
        // one more, empty read.
        if (int(rows.rows().size()) < page)
            return std::nullopt;
    }
}

} // namespace

namespace {

// Whether a code stands in a place's column at all, for every column of
// the places in their order: asked a batch at a time in one statement, a
// later batch only when the look gets that far. A look that finds the code
// nowhere makes one round trip to the server where each column made one.
// An engine in the program's own process is asked the first column alone
// first: a code the first place holds (a quoted letter, a person's own
// account) is then not looked for in every other column as well.
class code_probes {
public:
    explicit code_probes(const connection& conn)
        : first_batch_(conn.sql().statements_travel() ? batch : 1)
    {
    }
    void add(declared_query q) { queries_.push_back(std::move(q)); }
    // `at` is the index in the order of add() and must be below the number of queries added, or
    // the loop has nothing left to ask and cannot end.
    bool hit(size_t at)
    {
        while (at >= known_.size()) {
            const size_t from = known_.size();
            // With 130 queries the batches are 64, 64 and 2 when statements travel, and 1, 64, 64
            // and 1 in process. Answers are appended in query order, so known_ stays aligned with
            // queries_ by index.
            const size_t to = std::min(queries_.size(), from + (from == 0 ? first_batch_ : batch));
            const std::vector<declared_query> asked(queries_.begin() + qsizetype(from), queries_.begin() + qsizetype(to));
            const std::vector<bool> found = declared_query::each_exists(asked);
            known_.insert(known_.end(), found.begin(), found.end());
        }
        return known_[at];
    }

private:
    static constexpr size_t batch = 64;
    size_t first_batch_;
    std::vector<declared_query> queries_;
    std::vector<bool> known_;
};

} // namespace

std::optional<QString> usage_registry::first_use(connection& conn, const QVariant& value,
                                                 std::optional<qint64> company) const
{
    // The code alone first: with the company (or a kind) beside it an
    // engine without statistics may walk that column's index instead, and
    // most codes asked about are used nowhere.
    code_probes probes(conn);
    // Probes are queued for all places before any is asked, so that a batch can span several
    // places. Places of number texts are left out, as an equality on the code would miss a text
    // such as "012".
    for (const usage_place& place : places_) {
        if (place.number_text)
            continue;
        QStringList columns{place.column};
        columns += place.more_columns;
        for (const QString& column : columns) {
            declared_query probe(conn, place.table);
            probe.equal(column, value);
            probes.add(std::move(probe));
        }
    }
    // Runs in step with the queue built above. The loop below must skip the same places and walk
    // the columns in the same order, or an answer would be credited to the wrong column.
    size_t probed = 0;
    for (const usage_place& place : places_) {
        // Read here, at the place's own turn, so that a place of number texts still comes before
        // later places in deciding the message.
        if (place.number_text) {
            QStringList columns{place.column};
            columns += place.more_columns;
            for (const QString& column : columns)
                if (std::optional<QString> use = number_text_use(conn, place, column, value, company))
                    return use;
            continue;
        }
        QStringList columns{place.column};
        columns += place.more_columns;
        for (const QString& column : columns) {
            // The index moves on for misses as well. A hit only says that some row holds the code;
            // that row may belong to another company or fail the conditions, so the full query
            // below still decides.
            if (!probes.hit(probed++))
                continue;
            declared_query q(conn, place.table);
            q.equal(column, value);
            for (const auto& [c, v] : place.conditions)
                q.equal(c, v);
            if (company && !place.company_column.isEmpty() && q.table().column(place.company_column))
                q.equal(place.company_column, *company);
            // Whether the code is used at all is asked before any ordering by
            // the detail, which could walk the detail's index over every row.
            if (!q.exists())
                continue;
            // The using row holds no detail itself: its keys are read first, smallest first key
            // first, and then lead to the header row that has the text.
            if (!place.detail_table.isEmpty() && !place.detail_column.isEmpty()) {
                const routines::record_set keys =
                    q.select(place.detail_keys).order_by(place.detail_keys.first()).limit(1).rows();
                // The row seen by exists() may be gone by the time of this second statement; the
                // look then goes on with the next column.
                if (keys.empty())
                    continue;
                declared_query header(conn, place.detail_table);
                for (const QString& key : place.detail_keys)
                    header.equal(key, keys.value(0, key));
                if (company && !place.company_column.isEmpty())
                    header.equal(place.company_column, *company);
                return place.message + header.select({place.detail_column}).limit(1).scalar().toString();
            }
            // The order matters: detail_text takes the first two values and the kind is taken from
            // the back, which holds whichever of the others are absent.
            QStringList picked;
            if (!place.detail_column.isEmpty())
                picked << place.detail_column;
            if (!place.detail_tail.isEmpty())
                picked << place.detail_tail;
            if (!place.kind_column.isEmpty())
                picked << place.kind_column;
            // Nothing of the row is needed for the message, and exists() has already settled the
            // use, so no further statement is made.
            if (picked.isEmpty())
                return place.message;
            q.select(picked);
            if (!place.detail_column.isEmpty())
                q.order_by(place.detail_column);
            const routines::record_set rows = q.limit(1).rows();
            if (rows.empty())
                continue;
            const QVariantList& row = rows.rows().front();
            const QString detail = detail_text(place, row);
            if (!place.kind_column.isEmpty())
                return kind_message(place, row.back().toLongLong(), detail);
            return place.message + detail;
        }
    }
    return std::nullopt;
}

std::optional<usage_registry::usage_hit> usage_registry::first_use_among(connection& conn, const QString& codes_table,
                                                                         const QString& codes_column,
                                                                         std::optional<qint64> company) const
{
    for (const usage_place& place : places_) {
        // The IN query below compares stored values with the codes directly, which would miss a
        // text that quotes the number in another form.
        if (place.number_text)
            throw std::logic_error("a place of number texts is looked at one code at a time: " + place.table.toStdString());
        const table_def* def = schema::year().find(place.table);
        QStringList columns{place.column};
        columns += place.more_columns;
        for (const QString& column : columns) {
            // Table and column names go into the statement text itself, while the conditions and
            // the company are bound in the order of their question marks; values must be appended
            // in step with the text.
            QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (SELECT %3 FROM %4)")
                              .arg(column, place.table, codes_column, codes_table);
            QVariantList values;
            for (const auto& [c, v] : place.conditions) {
                sql += QStringLiteral(" AND %1 = ?").arg(c);
                values << v;
            }
            // For a table the schema does not know, or one without the company column, the look
            // covers the rows of all companies.
            if (company && !place.company_column.isEmpty() && def && def->column(place.company_column)) {
                sql += QStringLiteral(" AND %1 = ?").arg(place.company_column);
                values << *company;
            }
            // There is no ordering, so when a place uses several of the codes, which one is
            // reported is up to the database. IN matches no null, so an empty result means that no
            // row was found.
            const QVariant code = conn.scalar(sql + QStringLiteral(" LIMIT 1"), values);
            if (!code.isValid() || code.isNull())
                continue;
            // No earlier place quotes any of the codes: the code's first use
            // is here.
            return usage_hit{code, first_use(conn, code, company).value_or(QString())};
        }
    }
    return std::nullopt;
}

// Place order comes before number order: the smallest number is sought within one column, and a
// later place quoting a still smaller one is not reached. For 100 to 199, a column holding 250,
// 150 and 120 yields 120.
std::optional<usage_quote> usage_registry::first_quote(connection& conn, qint64 low, std::optional<qint64> high,
                                                      std::optional<qint64> company) const
{
    for (const usage_place& place : places_) {
        if (place.label.isEmpty())
            continue;
        QStringList columns{place.column};
        columns += place.more_columns;
        for (const QString& column : columns) {
            declared_query q(conn, place.table);
            q.range(column, low, high ? QVariant(*high) : QVariant());
            for (const auto& [c, v] : place.conditions)
                q.equal(c, v);
            if (company && !place.company_column.isEmpty() && q.table().column(place.company_column))
                q.equal(place.company_column, *company);
            // Without a label column the code column is selected twice, so that value(1) exists
            // and the key is the quoted number itself.
            const routines::record_set rows =
                q.select({column, place.label_column.isEmpty() ? column : place.label_column})
                    .order_by(column)
                    .limit(1)
                    .rows();
            if (rows.empty())
                continue;
            const QVariantList& row = rows.rows().front();
            return usage_quote{row.value(0).toLongLong(), place.label, row.value(1).toString().trimmed()};
        }
    }
    return std::nullopt;
}

std::optional<QString> first_use(connection& conn, const QString& domain, const QVariant& value,
                                 std::optional<qint64> company)
{
    return usage_registry::domain(domain).first_use(conn, value, company);
}

} // namespace kavon::store
