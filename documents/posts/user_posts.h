#pragma once
#include <QString>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::documents {

// What the shell asks about the posts (`kavon_adari`) a user holds in a
// company; `user_name` is compared as given.

// The alert interval of each post in use (`active` 0) the user holds, one
// value per post, in no particular order.
std::vector<int> active_post_alarm_times(connection& conn, short company, const QString& user_name);

// Whether the user holds a post in use.
bool holds_active_post(connection& conn, short company, const QString& user_name);

// The alert interval of the user's first post in the company, in use or
// not; 0 when the user holds none.
int first_post_alarm_time(connection& conn, short company, const QString& user_name);

} // namespace kavon::documents
