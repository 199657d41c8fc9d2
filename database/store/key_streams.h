#pragma once
#include "database/store/declared_query.h"
#include "database/store/query_model.h"

namespace kavon::store {

// The first selected column of the rows `rows` selects, in its order, read
// a batch at a time as a list asks for them, counted in one statement.
key_stream keys_of_query(const declared_query& rows);

} // namespace kavon::store
