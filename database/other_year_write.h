#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "database/next_number.h"

namespace kavon {

class connection;

// Writes into another fiscal year of the current connection's server: the
// year's database is opened on a connection of its own (the one way across
// years, as reads go), brought to the current layout first, and `work` runs
// there inside one transaction of that connection, which commits when it
// returns and rolls back when it throws (the throw goes on to the caller).
// The current year's connection and transaction are not touched; no
// statement spans two years. Throws db_error when the year is not a year
// name or its database does not exist.
void write_other_year(const connection& current, const QString& year, const std::function<void(connection&)>& work);

// The same for a run of many writes into one other year (a carry-over of
// many documents): the year is opened and brought to the current layout
// once, and each write() runs in one transaction of its own there.
class other_year_writer {
public:
    other_year_writer(const connection& current, const QString& year);
    ~other_year_writer();
    other_year_writer(const other_year_writer&) = delete;
    other_year_writer& operator=(const other_year_writer&) = delete;

    void write(const std::function<void(connection&)>& work);
    // A write that numbers records of `table` there (a run of them at a
    // time): one transaction under the numbering lock of `scope`, as a
    // save there takes it, so nothing else numbers in the scope until it
    // commits; `work` is given the next free number of `column` there.
    void write_numbered(const QString& table, const QString& column, const number_scope& scope,
                        const std::function<void(connection&, qint64 next)>& work);
    // The year's connection, for reads between the writes.
    connection& conn() { return *other_; }

private:
    std::unique_ptr<connection> other_;
};

} // namespace kavon
