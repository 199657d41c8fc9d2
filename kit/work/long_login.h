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

} // namespace kavon::kit
