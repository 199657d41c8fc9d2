#pragma once
// Inline: the session and the message hook live in the services library,
// which only the tests of the screens link.
#include <QStringList>
#include <memory>

#include "services/login_state.h"
#include "services/ui/messages.h"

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

// Every message and question goes to the test instead of the screen: its
// text is added to `shown`, and it gets the answer `answer` holds at that
// moment. Starts with no text and the answer 1.
inline void record_dialogues(QStringList& shown, short& answer)
{
    shown.clear();
    answer = 1;
    set_dialogue_hook([&shown, &answer](message_kind, const QString& text) -> short {
        shown << text;
        return answer;
    });
}

inline void stop_recording_dialogues()
{
    set_dialogue_hook({});
}

} // namespace kavon::test
