/*
 * Runs a store's long work through run_long_as and turns its outcome into a message and a bool. An
 * import goes through check, questions and write in that order, and each can end it. What the work
 * throws comes out of run_long_as on the calling thread, so the catch here reports its database
 * errors too.
 */
#include "kit/work/long_login.h"

#include "database/db_error.h"
#include "kit/session.h"
#include "services/ui/messages.h"

namespace kavon::kit {

bool run_long_noticed(QWidget* parent, login_state& state,
                      const std::function<noticed_outcome(const store::login&, work_progress&)>& work)
{
    try {
        const std::optional<noticed_outcome> r =
            run_long_as<noticed_outcome>(parent, parent->windowTitle(), store_login(state), work);
        if (!r)
            return false;
        show_notice_text(r->message);
        return r->done;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
}

bool run_checked_import(QWidget* parent, login_state& state, const import_steps& steps)
{
    const auto refused = [&steps](const import_step& r) {
        show_message(r.message);
        // The row is placed after the message; -1 means the refusal concerns no row.
        if (r.refused_row >= 0 && steps.place_on_row)
            steps.place_on_row(r.refused_row);
        return false;
    };
    try {
        const store::login who = store_login(state);
        // Both steps run beside the window, each on a connection of its own.
        const std::optional<import_step> checked = run_long_as<import_step>(parent, parent->windowTitle(), who, steps.check);
        if (!checked)
            return false;
        // For the check a message alone means refusal and done is not read; the write below is
        // judged by done, since its message may be a notice.
        if (!checked->message.isEmpty())
            return refused(*checked);
        if (steps.ask && !steps.ask())
            return false;
        const std::optional<import_step> written = run_long_as<import_step>(parent, parent->windowTitle(), who, steps.write);
        if (!written)
            return false;
        if (!written->done)
            return refused(*written);
        show_notice_text(written->message);
        return true;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
}

} // namespace kavon::kit
