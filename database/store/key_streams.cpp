#include "database/store/key_streams.h"

#include <algorithm>
#include <limits>

namespace kavon::store {

key_stream keys_of_query(const declared_query& rows)
{
    key_stream s;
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

} // namespace kavon::store
