#include "database/dialect_extra_plan.h"

#include "database/connection.h"

namespace kavon {

bool keeps_subquery_order(const connection& conn) { return conn.engine() == engine_kind::postgres; }

} // namespace kavon
