#pragma once
// Reads a report makes beside its own, one after another, in a thread of
// its own that keeps its connection to each database open from one read
// to the next (opened at its first read, its statements kept; opened anew
// after a read that failed): a read that follows the user's steps, such
// as a change of the current row, pays for neither a new session nor a
// cold one each time. Its connections are opened, used and closed in that
// thread; the worker waits for the reads posted before it goes.
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "database/connection.h"
#include "database/db_error.h"

namespace kavon::kit {

class report_side_worker {
public:
    report_side_worker();
    ~report_side_worker();
    report_side_worker(const report_side_worker&) = delete;
    report_side_worker& operator=(const report_side_worker&) = delete;

    // work(conn) on the worker's connection to the database of `params`:
    // its result, nullopt when no connection could be opened, or the
    // db_error of its statements, taken from the future.
    template <typename Result>
    std::future<std::optional<Result>> read(const connection_params& params, std::function<Result(connection&)> work)
    {
        auto task = std::make_shared<std::packaged_task<std::optional<Result>()>>(
            [this, params, work = std::move(work)]() -> std::optional<Result> {
                connection* conn = connection_to(params);
                if (!conn)
                    return std::nullopt;
                try {
                    return work(*conn);
                } catch (const db_error&) {
                    forget(params);
                    throw;
                }
            });
        std::future<std::optional<Result>> out = task->get_future();
        post([task] { (*task)(); });
        return out;
    }

private:
    void post(std::function<void()> task);
    void run();
    // In the worker's thread only.
    connection* connection_to(const connection_params& params);
    void forget(const connection_params& params);

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::map<QString, std::unique_ptr<connection>> open_;
    std::thread thread_;
};

} // namespace kavon::kit
