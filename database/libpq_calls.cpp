/*
 * Defines the loader and `missing()` for the PostgreSQL calls, bound to `libpq.so.5`.
 */
#include "database/libpq_calls.h"

#include "database/db_error.h"

namespace kavon::pq {

KAVON_LATE_LIBRARY(KAVON_PQ_CALLS, "libpq.so.5")

} // namespace kavon::pq
