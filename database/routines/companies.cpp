/*
 * Turns the set fields of a filter into equality conditions and hands them to select_rows, which
 * also gets the key column `serial` and the sort columns; an empty filter adds no condition.
 */
#include "database/routines/companies.h"

namespace kavon::routines {

record_set company_list(connection& conn, const company_filter& filter, const navigation& nav)
{
    std::vector<condition> where;
    if (filter.serial)
        where.push_back({QStringLiteral("serial"), *filter.serial});
    return select_rows(conn, QStringLiteral("company"), where, QStringLiteral("serial"), nav,
                       {QStringLiteral("serial")});
}

record_set company_collection_sp(connection& conn, const company_collection_filter& filter, const navigation& nav)
{
    std::vector<condition> where;
    if (filter.serial)
        where.push_back({QStringLiteral("serial"), *filter.serial});
    if (filter.company)
        where.push_back({QStringLiteral("company"), *filter.company});
    // `serial` is shared by the members of one collection, so `radif` is needed as second sort
    // column to fix their order.
    return select_rows(conn, QStringLiteral("company_collection"), where, QStringLiteral("serial"), nav,
                       {QStringLiteral("serial"), QStringLiteral("radif")});
}

} // namespace kavon::routines
