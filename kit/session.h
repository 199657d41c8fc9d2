#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "database/store/register_store.h"
#include "database/system_log.h"

namespace kavon {
class connection;
class lookup_lists;
struct login_state;
enum class lookup_list;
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

// The login value the stores take: the session's connection, company,
// acting user and rights (every right on the first run). Throws db_error
// when no connection is open.
store::login store_login(login_state& state, const screen_access& access = {});

// The session's shared pick lists, started for its company at first use.
lookup_lists& session_lookup(connection& conn, login_state& state);
// The given columns of every row of one of the session's shared lists
// (centres, accounts, warehouses, items ...), as text trimmed, in the
// list's order. The list is read at its first use and again when its table
// changed since.
std::vector<QStringList> shared_columns(connection& conn, login_state& state, lookup_list list, const QStringList& columns);
// The same columns of one page of a shared list: the rows matching
// `typed` (lookup_lists::page), the list never read whole.
std::vector<QStringList> shared_page_columns(connection& conn, login_state& state, lookup_list list, const QString& typed,
                                             const QStringList& columns);
// The same columns of the window of a shared list around the first name
// beginning with `typed` (lookup_lists::around), for a list placed as typed.
std::vector<QStringList> shared_window_columns(connection& conn, login_state& state, lookup_list list,
                                               const QString& typed, const QStringList& columns);
// Code and name pairs of a shared list, as shared_columns gives them.
std::vector<std::pair<QString, QString>> shared_pairs(connection& conn, login_state& state, lookup_list list,
                                                      const QString& code_column, const QString& name_column);

} // namespace kavon::kit
