#include "database/work_progress.h"

#include "database/connection.h"

#include <thread>

namespace kavon {

void work_progress::begin_step(const QString& what, qint64 units)
{
    std::lock_guard<std::mutex> held(mutex_);
    step_ = what;
    units_ = units;
    ++steps_;
    done_.store(0, std::memory_order_relaxed);
}

void work_progress::advance(qint64 units)
{
    done_.fetch_add(units, std::memory_order_relaxed);
}

void work_progress::set_done(qint64 units)
{
    done_.store(units, std::memory_order_relaxed);
}

void work_progress::set_units(qint64 units)
{
    std::lock_guard<std::mutex> held(mutex_);
    units_ = units;
}

void work_progress::set_step_text(const QString& what)
{
    std::lock_guard<std::mutex> held(mutex_);
    step_ = what;
}

void work_progress::check_stop() const
{
    if (stop_asked())
        throw work_stopped();
}

void work_progress::ask_stop()
{
    std::vector<named_cancel> cancels;
    {
        std::lock_guard<std::mutex> held(mutex_);
        stop_.store(true);
        cancels = cancels_;
    }
    // A cancel reaches a server as a request of its own, whose answer the
    // asker would wait for (on a busy server, a good part of a second): a
    // connection another thread works on is cancelled from a thread of the
    // request's own, so that a stop pressed on the window's thread leaves
    // that thread free. A connection of the asking thread runs nothing
    // meanwhile and is cancelled here.
    std::vector<std::shared_ptr<statement_cancel>> elsewhere;
    for (const named_cancel& named : cancels) {
        if (named.thread == std::this_thread::get_id())
            named.cancel->cancel();
        else
            elsewhere.push_back(named.cancel);
    }
    if (!elsewhere.empty())
        std::thread([elsewhere = std::move(elsewhere)] {
            for (const auto& cancel : elsewhere)
                cancel->cancel();
        }).detach();
}

void work_progress::cancel_with(std::shared_ptr<statement_cancel> cancel)
{
    if (!heeded_ || !cancel)
        return;
    {
        std::lock_guard<std::mutex> held(mutex_);
        cancels_.push_back({cancel, std::this_thread::get_id()});
        if (!stop_.load())
            return;
    }
    cancel->cancel();
}

void work_progress::forget_cancels()
{
    std::lock_guard<std::mutex> held(mutex_);
    cancels_.clear();
}

void work_progress::keep_done(const QString& what)
{
    if (!heeded_ || what.isEmpty())
        return;
    std::lock_guard<std::mutex> held(mutex_);
    kept_ << what;
}

QStringList work_progress::kept() const
{
    std::lock_guard<std::mutex> held(mutex_);
    return kept_;
}

work_progress::snapshot work_progress::now() const
{
    std::lock_guard<std::mutex> held(mutex_);
    return {step_, done_.load(std::memory_order_relaxed), units_, steps_};
}

work_progress& unwatched_progress()
{
    thread_local work_progress none;
    none.heeded_ = false;
    return none;
}

} // namespace kavon
