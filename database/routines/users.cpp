/*
 * Lists the `carbar` rows through select_rows, narrowed by the filter fields that are set; a user
 * has several rows, so company and `radif` settle their order within one `serial`.
 */
#include "database/routines/users.h"

namespace kavon::routines {

record_set carbar_list(connection& conn, const user_filter& filter, const navigation& nav)
{
    std::vector<condition> where;
    if (filter.serial)
        where.push_back({QStringLiteral("serial"), *filter.serial});
    if (filter.company)
        where.push_back({QStringLiteral("company"), *filter.company});
    return select_rows(conn, QStringLiteral("carbar"), where, QStringLiteral("serial"), nav,
                       {QStringLiteral("serial"), QStringLiteral("company"), QStringLiteral("radif")});
}

} // namespace kavon::routines
