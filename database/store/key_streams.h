#pragma once
#include <functional>
#include "database/store/declared_query.h"
#include "database/store/query_model.h"

namespace kavon::store {

// The first selected column of the rows `rows` selects, in its order, read
// a batch at a time as a list asks for them, counted in one statement.
key_stream keys_of_query(const declared_query& rows);

// The keys a look among the first keys of an order found (see
// keys_near_first), and the last key looked among; an invalid last key:
// no key is left after those looked among.
struct near_keys {
    std::vector<QVariant> keys;
    QVariant last;
};

// The keys of `rows` as keys_of_query reads them, the first of them looked
// for first among the next keys of their order, a few thousand at a time,
// each row tested rather than gathered through an index of its text:
// `near(after, size, most)` gives at most `most` keys of `rows` among the
// `size` keys of the order after `after` (invalid: from the first). A
// search that meets many rows shows its first page without gathering them
// all; once the look has gone far enough, `rows` answers the rest.
key_stream keys_near_first(const declared_query& rows, std::function<near_keys(const QVariant& after, int size, int most)> near);

// The keys of `source`, each read from it once: whoever reads the stream
// returned (a list and the steps over the same result) is served the keys
// read so far, and only keys past them are asked of `source`. Its copies
// share what was read.
key_stream shared_keys(key_stream source);

} // namespace kavon::store
