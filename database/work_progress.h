#pragma once
// How far a long piece of work has come, and whether the person watching it
// asked it to stop. The work runs on a thread of its own and reports its
// steps and counts here; the window showing it reads a snapshot now and
// then and asks for the stop. Nothing here knows of widgets, so the work
// itself (a backup, an import, a copy into another year) stays headless
// and is tested so.
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kavon {

class statement_cancel;

// Thrown by check_stop() once a stop was asked: the work unwinds, its
// transaction rolls back and the files it wrote so far are removed.
struct work_stopped : std::exception {
    const char* what() const noexcept override { return "work stopped"; }
};

class work_progress {
public:
    virtual ~work_progress() = default;

    // The step now under way, and how many units it has (0: not known; the
    // bar then only moves).
    virtual void begin_step(const QString& what, qint64 units = 0);
    // Units of the step done so far; advance() adds to them.
    virtual void advance(qint64 units = 1);
    virtual void set_done(qint64 units);
    // The units of the step, once they are known after it began.
    void set_units(qint64 units);
    // What is under way within the step (the group or table copied now),
    // its count kept.
    void set_step_text(const QString& what);

    // Throws work_stopped when a stop was asked; called by the work between
    // two units, where stopping leaves nothing half-done.
    void check_stop() const;
    bool stop_asked() const { return stop_.load(std::memory_order_relaxed); }

    // From any thread: asks the work to stop at its next check. A statement
    // the work runs then is cancelled too on each connection whose cancel
    // the work named (a long statement stops at once; its transaction
    // rolls back as on any failure). Name only connections of this work
    // alone: a cancelled connection stays cancelled.
    void ask_stop();
    void cancel_with(std::shared_ptr<statement_cancel> cancel);
    void forget_cancels();

    // What the work did before a stop that the stop does not take back (a
    // step of its own, committed), as the person is to be told it: a stop
    // then says so rather than that nothing changed.
    void keep_done(const QString& what);
    QStringList kept() const;

    struct snapshot {
        QString step;
        qint64 done = 0;
        qint64 units = 0;
        int steps = 0;   // steps begun so far
    };
    snapshot now() const;

private:
    mutable std::mutex mutex_;
    QString step_;
    qint64 units_ = 0;
    int steps_ = 0;
    std::atomic<qint64> done_{0};
    std::atomic<bool> stop_{false};
    // Each cancel with the thread that named it, its connection's own.
    struct named_cancel {
        std::shared_ptr<statement_cancel> cancel;
        std::thread::id thread;
    };
    std::vector<named_cancel> cancels_;
    QStringList kept_;
    bool heeded_ = true;   // false: nobody asks this one to stop
    friend work_progress& unwatched_progress();
};

// Work reports where none watches (a test, a tool without a terminal): a
// progress that is never asked to stop.
work_progress& unwatched_progress();

} // namespace kavon
