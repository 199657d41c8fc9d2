#include "database/maintenance/replication.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"

namespace kavon::maintenance {

short replication_marker(connection& conn)
{
    return first_publication(conn).isEmpty() ? 0 : -1;
}

replication_outcome prepare_replication(connection& conn)
{
    replication_outcome out;
    const QString publication = first_publication(conn);
    if (publication.isEmpty())
        return out;
    try {
        const QStringList tables = unpublished_tables(conn);
        if (tables.isEmpty())
            return out;
        for (const QString& table : tables) {
            if (!conn.sql().column_exists(conn, table, QStringLiteral("rowguid"))
                && primary_key_columns(conn, table).isEmpty()) {
                add_rowguid_key(conn, table);
                out.keyed << table;
            }
            add_to_publication(conn, publication, table);
            out.published << table;
        }
    } catch (const db_error& e) {
        out.error = e.description();
    }
    return out;
}

} // namespace kavon::maintenance
