/*
 * Builds streams that read a range of keys and count them. One reads a query directly, one first
 * tries a caller's look among the nearest keys and falls back to the query, and one wraps a given
 * stream and keeps what it read. Each stream holds its own copy or shared state, so it outlives
 * the call that built it.
 */
#include "database/store/key_streams.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace kavon::store {

key_stream keys_of_query(const declared_query& rows)
{
    key_stream s;
    // A negative count asks for every key from the offset on. An offset needs a limit beside it,
    // so the largest int then stands for no end.
    s.read = [rows](qint64 offset, qint64 count) {
        declared_query batch = rows;
        if (count >= 0 || offset > 0)
            batch.limit(int(std::min<qint64>(count < 0 ? std::numeric_limits<int>::max() : count, std::numeric_limits<int>::max())),
                        int(offset));
        std::vector<QVariant> keys;
        const routines::record_set read = batch.rows();
        keys.reserve(read.rows().size());
        for (const QVariantList& r : read.rows())
            keys.push_back(r.value(0));
        return keys;
    };
    s.count = [rows] { return rows.count(); };
    s.counted.sql = rows.count_sql(s.counted.params);
    return s;
}

key_stream keys_near_first(const declared_query& rows, std::function<near_keys(const QVariant& after, int size, int most)> near)
{
    key_stream s = keys_of_query(rows);
    // For a first page of 50 keys the looks go through 800 and then 3200 keys of the order.
    s.read = [all = s.read, near = std::move(near)](qint64 offset, qint64 count) {
        if (offset != 0 || count <= 0 || count > std::numeric_limits<int>::max())
            return all(offset, count);
        // Two looks, the second four times the first: a search meeting one
        // row in eighty of the first keys finds its first page there.
        std::vector<QVariant> keys;
        QVariant after;
        for (const int size : {16 * int(count), 64 * int(count)}) {
            near_keys found = near(after, size, int(count) - int(keys.size()));
            keys.insert(keys.end(), std::make_move_iterator(found.keys.begin()), std::make_move_iterator(found.keys.end()));
            if (qint64(keys.size()) >= count || !found.last.isValid())
                return keys;
            after = found.last;
        }
        // The number found serves as the offset: 30 of 50 found reads 20 more from offset 30. This
        // needs `near` to give the first keys of `rows`, in order and without gaps.
        std::vector<QVariant> rest = all(qint64(keys.size()), count - qint64(keys.size()));
        keys.insert(keys.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
        return keys;
    };
    return s;
}

key_stream shared_keys(key_stream source)
{
    struct shared {
        key_stream source;
        std::vector<QVariant> read;
        bool done = false;
        qint64 count = -1;
    };
    auto state = std::make_shared<shared>();
    state->source = std::move(source);
    key_stream s;
    s.read = [state](qint64 offset, qint64 count) {
        // What is held starts at key 0, so a read further on fetches the gap too. With 100 held,
        // offset 80 and count 50 ask for 30 more; if 10 come, the source is done and keys 80 to
        // 109 are returned.
        const qint64 wanted_end = count < 0 ? std::numeric_limits<qint64>::max() : offset + count;
        const qint64 held = qint64(state->read.size());
        if (!state->done && wanted_end > held) {
            std::vector<QVariant> more = state->source.read(held, count < 0 ? -1 : wanted_end - held);
            if (count < 0 || qint64(more.size()) < wanted_end - held)
                state->done = true;
            state->read.insert(state->read.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
        const qint64 size = qint64(state->read.size());
        const qint64 from = std::clamp<qint64>(offset, 0, size);
        const qint64 to = std::min(size, wanted_end);
        return std::vector<QVariant>(state->read.begin() + from, state->read.begin() + std::max(from, to));
    };
    s.count = [state] {
        if (state->done)
            return qint64(state->read.size());
        if (state->count < 0)
            state->count = state->source.count();
        return state->count;
    };
    s.counted = state->source.counted;
    return s;
}

} // namespace kavon::store
