#pragma once
// A figure a report reads beside its other figures: on a connection of its
// own to the same database (and, when asked, to a second one such as the
// next fiscal year), in a thread of its own, while the caller's connection
// goes on with the rest. The connections are opened, used and closed in
// that thread. Its result, or the db_error of its statements, is taken when
// it is needed; when no connection of its own can be opened, take() runs
// the read on the caller's connections instead. A read never taken is
// waited for when it goes.
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "database/connection.h"
#include "database/db_error.h"

namespace kavon::kit {

template <typename Result>
class report_side_read {
public:
    using work_type = std::function<Result(connection& here, connection* there)>;
    report_side_read(const connection& here, const connection* there, work_type work)
        : work_(std::move(work)),
          future_(std::async(std::launch::async, [here = here.params(),
                                                  there = there ? std::optional(there->params()) : std::nullopt,
                                                  w = work_]() -> std::optional<Result> {
              std::unique_ptr<connection> own_here, own_there;
              try {
                  own_here = connection::open(here);
                  if (there)
                      own_there = connection::open(*there);
              } catch (const db_error&) {
                  return std::nullopt;
              }
              return w(*own_here, own_there.get());
          }))
    {
    }
    // The result; the statements' db_error is thrown here. Taken once.
    Result take(connection& here, connection* there)
    {
        std::optional<Result> done = future_.get();
        return done ? std::move(*done) : work_(here, there);
    }

private:
    work_type work_;
    std::future<std::optional<Result>> future_;
};

} // namespace kavon::kit
