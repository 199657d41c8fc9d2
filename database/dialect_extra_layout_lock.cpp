#include "database/dialect_extra_layout_lock.h"

#include "database/connection.h"

namespace kavon {

namespace {
// One fixed key for every year database of a server: databases are separate,
// but advisory locks are per database anyway, so the key never collides
// across years.
const QString layout_key = QStringLiteral("kavon.layout");
} // namespace

layout_lock::layout_lock(connection& conn) : conn_(conn)
{
    if (conn_.is_sqlite())
        return;
    conn_.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {layout_key});
    held_ = true;
}

layout_lock::~layout_lock()
{
    if (!held_)
        return;
    try {
        conn_.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {layout_key});
    } catch (const db_error&) {
        // A broken connection releases its session locks by itself.
    }
}

} // namespace kavon
