#include "database/other_year_write.h"

#include "database/connection.h"
#include "database/next_number.h"
#include "database/schema_builder.h"
#include "database/year_store.h"

namespace kavon {

void write_other_year(const connection& current, const QString& year, const std::function<void(connection&)>& work)
{
    other_year_writer(current, year).write(work);
}

other_year_writer::other_year_writer(const connection& current, const QString& year)
    : other_(year_store::open_other_year(current, year))
{
    // A year that is written to holds every declared table and column first
    // (as a login there would make it); outside the writes' transactions,
    // each table's change in a transaction of its own.
    upgrade_at_login(*other_);
}

other_year_writer::~other_year_writer() = default;

void other_year_writer::write(const std::function<void(connection&)>& work)
{
    transaction tx(*other_);
    work(*other_);
    tx.commit();
}

void other_year_writer::write_numbered(const QString& table, const QString& column, const number_scope& scope,
                                       const std::function<void(connection&, qint64 next)>& work)
{
    write([&](connection& there) { work(there, next_number(there, table, column, scope)); });
}

} // namespace kavon
