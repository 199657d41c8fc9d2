#pragma once
// A figure a report reads beside its other figures: on a connection of its
// own to the same database (and, when asked, to a second one such as the
// next fiscal year), in a thread of its own, while the caller's connection
// goes on with the rest. The connections are opened, used and closed in
// that thread. Its result, or the db_error of its statements, is taken when
// it is needed; when no connection of its own can be opened, take() runs
// the read on the caller's connections instead. A read never taken is
// waited for when it goes.
#include <QScopeGuard>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "kit/report/report_frame.h"
#include "kit/report/report_side_worker.h"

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

// What `read` gives for each year of `years` that opens, in the years'
// order; a year whose statements fail (db_error) is named in failed() and
// left out. Every year after the first is read beside it by the year's side
// worker, on the session it keeps (`read` must bear running in another
// thread, touching nothing but its connection): on a server each year's
// statements run at once, on the embedded engine each year's file is read
// by a thread of its own.
template <typename Result>
std::vector<std::pair<QString, Result>> read_years_side_by_side(report_years& years,
                                                                const std::function<Result(connection& year)>& read)
{
    std::vector<std::pair<QString, connection*>> open;
    for (const QString& year : years.years())
        if (connection* conn = years.at(year))
            open.emplace_back(year, conn);
    const bool beside = open.size() > 1;
    std::vector<std::future<std::optional<Result>>> side(open.size());
    // The reads beside are over before `read` goes.
    const auto waited = qScopeGuard([&] {
        for (auto& f : side)
            if (f.valid())
                f.wait();
    });
    if (beside)
        for (size_t y = 1; y < open.size(); ++y)
            side[y] = years.side_worker(open[y].first).read<Result>(open[y].second->params(), read);
    std::vector<std::pair<QString, Result>> out;
    for (size_t y = 0; y < open.size(); ++y) {
        try {
            std::optional<Result> got = side[y].valid() ? side[y].get() : std::nullopt;
            out.emplace_back(open[y].first, got ? std::move(*got) : read(*open[y].second));
        } catch (const db_error&) {
            years.fail(open[y].first);
        }
    }
    return out;
}

} // namespace kavon::kit
