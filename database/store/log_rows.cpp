/*
 * Forwards one activity-log row to the shared writer on the login's own connection, filling in its
 * actor and company.
 */
#include "database/store/log_rows.h"

#include "database/module_log.h"

namespace kavon::store {

void add_log_row(const login& who, const QString& table, const QString& amal, const QString& attach,
                 const QString& stamp)
{
    companies::write_log_row_to(who.db(), table, who.actor, who.company, amal, attach, stamp);
}

} // namespace kavon::store
