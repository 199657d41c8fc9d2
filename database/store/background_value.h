#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "database/db_error.h"

namespace kavon {
struct connection_params;
}

namespace kavon::store {

// A statement answering one value (a count, a sum), which a connection of
// its own to the same database can run; `whole_row`: its first row as a
// QVariantList (an empty one for no row), for a few values read at once.
struct value_statement {
    QString sql;
    QVariantList params;
    bool whole_row = false;
};

// One such statement run beside the window: on a thread of the pool and a
// connection of its own, opened for it and closed once it is answered.
// `done` is called on the main thread with the statement's first value, or
// with the failure (its number and statement; the engine's words go to the
// debug log), unless the run was cancelled first. Cancelling stops the
// statement on the server; a cancelled run calls nothing.
class background_value {
public:
    using answer = std::function<void(const std::optional<QVariant>& value, const std::optional<db_error>& failed)>;

    static std::shared_ptr<background_value> start(const connection_params& where, value_statement statement,
                                                   answer done);
    // Stops the run (on the server when it is under way there). Safe to
    // call more than once and after the run has ended.
    void cancel();
    // Runs whose thread has not ended yet.
    static int under_way();

    struct state;
    explicit background_value(std::shared_ptr<state> s) : state_(std::move(s)) {}

private:
    std::shared_ptr<state> state_;
};

} // namespace kavon::store
