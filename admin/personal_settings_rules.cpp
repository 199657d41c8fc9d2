/*
 * Loads and saves the signed-in user's password, message flag and background choice, returning
 * refusals as data rather than showing them. Both load and save work on the user and company named
 * in login_state. save makes all its checks first, then writes through one store::logged_write,
 * and only after that updates the background number in the session.
 */
#include "admin/personal_settings_rules.h"

#include "access/user_repository.h"
#include "database/connection.h"
#include "database/store/logged_write.h"
#include "services/login_state.h"

namespace kavon::personal_settings {

namespace {

// A missing user and a user of another company both come back empty, so callers need a single
// test.
std::optional<user_record> own_user(connection& conn, const login_state& state)
{
    auto user = user_repository(conn).load(state.current_user_serial);
    if (user && user->company != state.current_company)
        return std::nullopt;
    return user;
}

} // namespace

settings load(connection& conn, const login_state& state)
{
    settings s;
    const auto user = own_user(conn, state);
    if (!user)
        return s;
    s.found = true;
    s.message = user->settings.message == 1;
    // Only 1 to 3 pass; a stored 7 reads as 0, no choice.
    s.background = user->settings.background >= 1 && user->settings.background <= 3 ? user->settings.background : 0;
    s.background_set = user->settings.background_set;
    return s;
}

outcome save(connection& conn, login_state& state, const change& c)
{
    outcome out;
    user_repository users(conn);
    QString new_password = c.new_password, again = c.new_password_again;
    if (!c.old_password.isEmpty()) {
        if (!own_user(conn, state)) {
            out.refusal = texts::user_gone;
            return out;
        }
        if (!users.password_matches(state.current_user_serial, state.current_company, c.old_password)) {
            out.refusal = texts::wrong_password;
            out.focus = refusal_field::old_password;
            return out;
        }
    } else {
        // Without the old password, whatever stands in the two new boxes is dropped, so the checks
        // below pass and only the flag and the background are saved.
        new_password.clear();
        again.clear();
    }
    if (new_password != again) {
        out.refusal = texts::not_same;
        return out;
    }
    // Outer blanks do not count: "abcd " has 4 characters and is refused. A new password of blanks
    // only passes here and is not stored below.
    if (!new_password.trimmed().isEmpty() && new_password.trimmed().size() < 5) {
        out.refusal = texts::too_short;
        return out;
    }

    const int background = c.background >= 1 && c.background <= 3 ? c.background : 0;
    short setting = state.background_setting;
    int background_set = 0;
    // Only choice 3 stores a number: a session value of 0 becomes 1, a 4 stays 4. Other choices
    // store 0 while the session keeps its number.
    if (background == 3) {
        if (setting == 0)
            setting = 1;
        background_set = setting;
    }
    // The password, the message flag and the background change together.
    store::logged_write(store::login{.conn = &conn, .company = state.current_company}, QString(), [&](connection&) {
        if (!new_password.trimmed().isEmpty()) {
            users.set_password(state.current_user_serial, state.current_company, new_password.trimmed());
            out.password_changed = true;
        }
        users.set_message(state.current_user_serial, state.current_company, c.message ? 1 : 0);
        users.set_background(state.current_user_serial, state.current_company, background, background_set);
    });
    // Reached only when the write returned, so an exception from it leaves the session's number as
    // it was.
    state.background_setting = setting;
    return out;
}

} // namespace kavon::personal_settings
