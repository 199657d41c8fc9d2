#include "kit/session.h"

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"

namespace kavon::kit {

companies::log_actor actor_of(const login_state& state)
{
    return {state.current_user_serial, state.current_user_name, state.current_company};
}

bool may(const screen_access& access, const QString& key)
{
    return access.first_run || has_right(key);
}

bool may_change_tools(const screen_access& access)
{
    return access.first_run || current_rights().flags().right_amkan_updateable;
}

connection& session_connection(login_state& state)
{
    if (!state.shared_connection)
        throw db_error(-43, QStringLiteral("session"), QStringLiteral("no database connection is open"));
    return *state.shared_connection;
}

lookup_lists& session_lookup(connection& conn, login_state& state)
{
    if (!state.lookup || state.lookup->company() != state.current_company) {
        if (!state.lookup)
            state.lookup = std::make_shared<lookup_lists>();
        state.lookup->load_lookup_lists(conn, state.current_company);
    }
    return *state.lookup;
}

} // namespace kavon::kit
