#pragma once
#include <QString>

#include "database/system_log.h"

namespace kavon {
class connection;
class lookup_lists;
struct login_state;
}

namespace kavon::kit {

// How a screen is opened: by the menu within a session, or by the login on
// the first run, when the year database has no company or no user yet and
// nobody can hold a right.
struct screen_access {
    bool first_run = false;
};

// The acting user of the session, for log rows.
companies::log_actor actor_of(const login_state& state);

// The session holds the right (always, on the first run).
bool may(const screen_access& access, const QString& key);
// The tools' change right of the session (always, on the first run).
bool may_change_tools(const screen_access& access);

// The session's connection; throws db_error when none is open.
connection& session_connection(login_state& state);

// The session's shared pick lists, started for its company at first use.
lookup_lists& session_lookup(connection& conn, login_state& state);

} // namespace kavon::kit
