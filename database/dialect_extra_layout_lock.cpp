#include "database/dialect_extra_layout_lock.h"

#include "database/connection.h"
#include "database/dialect.h"

namespace kavon {

layout_lock::layout_lock(connection& conn) : conn_(conn)
{
    held_ = conn_.sql().lock_layout(conn_);
}

layout_lock::~layout_lock()
{
    if (!held_)
        return;
    try {
        conn_.sql().unlock_layout(conn_);
    } catch (const db_error&) {
        // A broken connection releases its session locks by itself.
    }
}

} // namespace kavon
