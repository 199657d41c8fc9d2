#pragma once
// A store's long work beside the window: the work gets the login rebound to
// a connection of its own (kit/work/long_task.h), opened and closed on the
// work's thread, so that a stop cancels its statement and the session's
// connection stays free.
#include <QString>
#include <functional>
#include <optional>

#include "database/store/register_store.h"
#include "kit/work/long_task.h"

namespace kavon::kit {

template <typename Result>
std::optional<Result> run_long_as(QWidget* parent, const QString& caption, const store::login& who,
                                  const std::function<Result(const store::login&, work_progress&)>& work,
                                  const long_task_options& options = {})
{
    return run_long_on<Result>(
        parent, caption, who.db().params(),
        [&](connection& conn, work_progress& progress) {
            store::login on = who;
            on.conn = &conn;
            return work(on, progress);
        },
        options);
}

} // namespace kavon::kit

namespace kavon {
struct login_state;
}

namespace kavon::kit {

// What an export beside the window came to: written or not, and the notice.
struct noticed_outcome {
    bool done = false;
    QString message;
};

// Runs `work` beside the window as the session's login and shows the
// notice it gives; false when it was stopped, wrote nothing or failed (a
// database failure is reported).
bool run_long_noticed(QWidget* parent, login_state& state,
                      const std::function<noticed_outcome(const store::login&, work_progress&)>& work);

// What a step of an import beside the window came to: done or not, the
// refusal or the notice, and the row of the read set a refusal is about
// (-1: none).
struct import_step {
    bool done = false;
    QString message;
    int refused_row = -1;
};

// The steps of an import screen's write. `check` runs first beside the
// window (a message is its refusal); `ask` puts the questions (false
// stops); `write` imports beside the window (not done: its message is the
// refusal). A refusal is shown, then `place_on_row` (when set) is given
// its row; the write's notice is shown once done.
struct import_steps {
    std::function<import_step(const store::login&, work_progress&)> check;
    std::function<bool()> ask;
    std::function<import_step(const store::login&, work_progress&)> write;
    std::function<void(int)> place_on_row;
};

// Runs `steps` as the session's login; true once the write is done (a
// database failure is reported).
bool run_checked_import(QWidget* parent, login_state& state, const import_steps& steps);

} // namespace kavon::kit
