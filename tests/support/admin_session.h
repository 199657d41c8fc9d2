#pragma once
// Inline: the session lives in the services library, which only the tests
// of the screens link.
#include <QStringList>
#include <memory>

#include "access/user_rights.h"
#include "services/login_state.h"

namespace kavon::test {

// A session on `conn` as the administration screens read it: user
// `user_serial`, named "مدير", working in `company`.
inline login_state admin_session(std::shared_ptr<connection> conn, int user_serial, short company)
{
    login_state state;
    state.shared_connection = std::move(conn);
    state.current_user_serial = user_serial;
    state.current_user_name = QStringLiteral("مدير");
    state.current_company = company;
    return state;
}

// The session of user 1 in company 1, made the current one, holding
// `rights` (menu names, in any letter case).
inline login_state granted_session(std::shared_ptr<connection> conn, const QStringList& rights)
{
    login_state state = admin_session(std::move(conn), 1, 1);
    current_login() = state;
    rights_result granted;
    for (const QString& right : rights)
        granted.held.insert(right.toUpper());
    current_rights().set(granted);
    return state;
}

} // namespace kavon::test
