#include "kit/report/report_side_worker.h"

namespace kavon::kit {

namespace {

QString key_of(const connection_params& p)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(int(p.engine)).arg(p.host).arg(p.port).arg(p.database, p.user);
}

} // namespace

report_side_worker::report_side_worker() : thread_([this] { run(); }) {}

report_side_worker::~report_side_worker()
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    posted_.notify_one();
    thread_.join();
}

void report_side_worker::post(std::function<void()> task)
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
}

void report_side_worker::run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> hold(mutex_);
            posted_.wait(hold, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                break;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
    open_.clear();   // closed in the thread that opened them
}

connection* report_side_worker::connection_to(const connection_params& params)
{
    const QString key = key_of(params);
    auto it = open_.find(key);
    if (it != open_.end())
        return it->second.get();
    try {
        return (open_[key] = connection::open(params)).get();
    } catch (const db_error&) {
        open_.erase(key);
        return nullptr;
    }
}

void report_side_worker::forget(const connection_params& params)
{
    open_.erase(key_of(params));
}

} // namespace kavon::kit
