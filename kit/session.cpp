/*
 * Turns the login_state into what screens work with: the acting user, right checks, the open
 * connection, a login value for the stores, and rows of the shared pick lists as plain text. The
 * list helpers go through session_lookup, which ties the lists kept in the state to the current
 * company, and then through columns_of, which copies the wanted columns out.
 */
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

store::login store_login(login_state& state, const screen_access& access)
{
    store::login who;
    // The login holds the address of the connection, so that connection must stay open for as long
    // as the returned value is used.
    who.conn = &session_connection(state);
    who.company = state.current_company;
    who.actor = actor_of(state);
    who.today = state.today_persian;
    // On the first run `may` keeps its default. The function set otherwise captures nothing and
    // asks the current rights when it is called, not when the login is built.
    if (!access.first_run)
        // A key is a stored right or a right flag (the update right of a
        // module).
        who.may = [](const QString& key) { return has_right(key) || current_rights().flags().value(key); };
    return who;
}

lookup_lists& session_lookup(connection& conn, login_state& state)
{
    // Lists loaded for company 1 are loaded again once the state stands on company 2. The same
    // object is refilled, so a reference taken earlier stays valid but then shows the new company.
    if (!state.lookup || state.lookup->company() != state.current_company) {
        if (!state.lookup)
            state.lookup = std::make_shared<lookup_lists>();
        state.lookup->load_lookup_lists(conn, state.current_company);
    }
    return *state.lookup;
}

namespace {

std::vector<QStringList> columns_of(const lookup_rows& rows_in, const QStringList& columns)
{
    const lookup_rows* rows = &rows_in;
    std::vector<QStringList> out;
    out.reserve(rows->rows.size());
    for (size_t i = 0; i < rows->rows.size(); ++i) {
        // The texts follow the order of `columns`, so row[k] belongs to columns[k].
        QStringList row;
        for (const QString& column : columns)
            row << rows->value(i, column).toString().trimmed();
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace

std::vector<QStringList> shared_columns(connection& conn, login_state& state, lookup_list list, const QStringList& columns)
{
    return columns_of(*session_lookup(conn, state).snapshot(conn, list), columns);
}

std::vector<QStringList> shared_page_columns(connection& conn, login_state& state, lookup_list list, const QString& typed,
                                             const QStringList& columns)
{
    return columns_of(*session_lookup(conn, state).page(conn, list, typed), columns);
}

std::vector<QStringList> shared_window_columns(connection& conn, login_state& state, lookup_list list,
                                               const QString& typed, const QStringList& columns)
{
    return columns_of(*session_lookup(conn, state).around(conn, list, typed), columns);
}

std::vector<std::pair<QString, QString>> shared_pairs(connection& conn, login_state& state, lookup_list list,
                                                      const QString& code_column, const QString& name_column)
{
    std::vector<std::pair<QString, QString>> out;
    // Both columns were asked for, so row[0] and row[1] exist. The rows belong to this loop alone,
    // which is why their texts can be moved out.
    for (QStringList& row : shared_columns(conn, state, list, {code_column, name_column}))
        out.emplace_back(std::move(row[0]), std::move(row[1]));
    return out;
}

} // namespace kavon::kit
