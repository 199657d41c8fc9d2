// The letters of a cardex request, shared by the secretariat's and the
// automation's cardex.
#include "secretariat/cardex/cardex_letters.h"

#include <memory>
#include <optional>

#include "database/empty_date.h"
#include "kit/search/search_panel.h"

namespace kavon::secretariat::cardex {

namespace {

// A blank date becomes a null value, so the range condition gets no bound text for that end
// instead of the blank date's own characters.
QVariant date_bound(const QString& text)
{
    return is_blank_date(text) ? QVariant() : QVariant(text);
}

// Order and repeats are kept, because a place report lists a letter once for each matching line.
std::vector<QVariant> as_keys(const std::vector<qint64>& numbers)
{
    return std::vector<QVariant>(numbers.begin(), numbers.end());
}

} // namespace

// A line table takes precedence over `work_file`, and `work_file` over the letter columns. The
// returned stream keeps a pointer to `letters`, which must therefore outlive it; the search and
// the match are copied into the closures.
store::key_stream cardex_letters(const letters::letter_store& letters, const letter_lookup& how,
                                 const kit::cardex_request& request)
{
    using cond = kit::search_condition::kind;
    letters::letter_search search;
    search.conditions.push_back({cond::equal, QStringLiteral("final"), 1});
    search.conditions.push_back(
        {cond::range, QStringLiteral("daftar_date"), date_bound(request.from_date), date_bound(request.to_date)});
    // Both archive boxes ticked: no letter is both.
    if (request.archived == 2)
        return store::key_stream::of({});
    // Any other value, such as -1, adds no condition, so archived and unarchived letters are both
    // listed.
    if (request.archived == 0 || request.archived == 1)
        search.conditions.push_back({cond::equal, QStringLiteral("baygan"), request.archived});
    const letters::letter_store* store = &letters;
    store::key_stream out;
    if (!how.line_table.isEmpty()) {
        // A blank place names no line (a blank value would set no condition
        // on the lines).
        if (request.key.trimmed().isEmpty())
            return store::key_stream::of({});
        letters::line_match match{how.line_table, {{QStringLiteral("mahal"), request.key}}, how.line_index};
        if (how.with_action)
            match.equal.push_back({QStringLiteral("aghdam"), request.action});
        out.read = [store, search, match](qint64 offset, qint64 count) {
            return as_keys(store->search_line_numbers(search, match, offset, count));
        };
        out.count = [store, search, match] { return store->search_line_count(search, match); };
        // The call also fills `counted.params`, so the statement and its bound values come from
        // the same search and match.
        out.counted.sql = store->search_line_count_sql(search, match, out.counted.params);
        return out;
    }
    if (how.work_file) {
        bool ok = false;
        // " 42 " gives 42, while "42a" fails. `ok` has to be tested because a failed conversion
        // also returns 0, which would otherwise be searched as a serial.
        const qint64 serial = request.key.trimmed().toLongLong(&ok);
        if (!ok)
            return store::key_stream::of({});
        search.work_file = serial;
    } else {
        // The state picks the column and its index together: the unit cardex compares `vahead_gir`
        // for incoming letters and `vahead_faras` for outgoing ones.
        search.conditions.push_back(
            {cond::equal, request.incoming ? how.column_in : how.column_out, request.key.trimmed()});
        search.index = request.incoming ? how.index_in : how.index_out;
    }
    out.read = [store, search](qint64 offset, qint64 count) {
        return as_keys(store->search_numbers(search, offset, count));
    };
    out.count = [store, search] { return store->search_count(search); };
    out.counted.sql = store->search_count_sql(search, out.counted.params);
    return out;
}

std::vector<QVariantList> cardex_rows(const letters::letter_store& letters, const std::vector<QVariant>& keys,
                                      const QStringList& fields)
{
    std::vector<qint64> numbers;
    numbers.reserve(keys.size());
    // One number is pushed per key, repeats included, so rows can be matched to keys by position.
    for (const QVariant& k : keys)
        numbers.push_back(k.toLongLong());
    return letters.letter_rows_in_order(numbers, fields);
}

} // namespace kavon::secretariat::cardex
