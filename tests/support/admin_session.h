#pragma once
// Inline: the session lives in the services library, which only the tests
// of the screens link.
#include <QStringList>
#include <memory>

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

} // namespace kavon::test
