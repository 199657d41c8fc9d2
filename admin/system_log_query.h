#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/declared_query.h"
#include "kit/log/log_screen.h"

namespace kavon {
class connection;
}

namespace kavon::admin {

// Which rows of the system log to list: the days between two Persian dates
// "yyyy/mm/dd", both included (an empty date leaves that end open), and one
// user's rows in every company, or every user's.
using log_filter = kit::log_filter;

struct log_line {
    QString farsi_saz;
    QString attach;
    QString amal;
    int serial = 0;
    QString name;
    QString datetime;
    QString computer_name;
    QString computer_ip;
};

// The day after a Persian date "yyyy/mm/dd" in the same form (Esfand 30 of
// a leap year included); empty for a text that is no date.
QString day_after(const QString& persian_date);

// The system log `carbar_control` as a log screen: every company's rows
// (the log is installation-wide), the purge button that deletes nothing.
const kit::log_screen_decl& system_log_screen();

// The columns of a log line in the screen's order.
const QStringList& log_columns();

// The rows of `carbar_control` under the filter, oldest first, as a query
// (the log screen reads it a page at a time).
store::declared_query system_log_query(connection& conn, const log_filter& filter);

// The rows of `carbar_control` under the filter, oldest first. The date
// range is asked as `datetime` from the first day up to (not including) the
// day after the last, which the log's `datetime` index serves; every value
// is bound.
std::vector<log_line> read_system_log(connection& conn, const log_filter& filter);

} // namespace kavon::admin
