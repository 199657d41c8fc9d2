#pragma once
// Long work of a login's own: run on a connection of its own to the
// login's database, as that login.
#include <functional>
#include <optional>

#include "database/store/register_store.h"
#include "kit/work/long_task.h"

namespace kavon::kit {

// The work's result, nullopt when it was stopped; what it threw is thrown
// here.
template <typename Result>
std::optional<Result> run_long_as(QWidget* owner, const QString& caption, const store::login& who,
                                  const std::function<Result(const store::login&, work_progress&)>& work)
{
    return run_long_on<Result>(owner, caption, who.db().params(), [&](connection& conn, work_progress& p) {
        store::login on = who;
        on.conn = &conn;
        return work(on, p);
    });
}

} // namespace kavon::kit
