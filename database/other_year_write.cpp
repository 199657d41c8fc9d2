#include "database/other_year_write.h"

#include "database/connection.h"
#include "database/schema_builder.h"
#include "database/year_store.h"

namespace kavon {

void write_other_year(const connection& current, const QString& year, const std::function<void(connection&)>& work)
{
    std::unique_ptr<connection> other = year_store::open_other_year(current, year);
    // A year that is written to holds every declared table and column first
    // (as a login there would make it); outside the write's transaction,
    // each table's change in a transaction of its own.
    upgrade_at_login(*other);
    transaction tx(*other);
    work(*other);
    tx.commit();
}

} // namespace kavon
