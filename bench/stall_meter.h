#pragma once
// How long the interface thread's event loop stays busy at a time: a timer
// on that thread ticking every millisecond records the greatest gap between
// its ticks while a measured action runs.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace kavon::bench {

// The greatest gap between the ticks of a timer on this thread, and what
// the loop was doing when it came.
class stall_meter : public QObject {
public:
    stall_meter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        longest_at_ = 0;
        timer_.start();
    }
    void stop()
    {
        tick();
        timer_.stop();
    }
    // What the loop does from now on; a stall over several phases is
    // named by all of them.
    void set_phase(const char* phase)
    {
        phases_ += phases_.isEmpty() ? QString::fromUtf8(phase) : QStringLiteral(", ") + QString::fromUtf8(phase);
    }
    double longest_ms() const { return double(longest_) / 1e6; }
    // When the longest stall ended, from the start (ms).
    double longest_at_ms() const { return double(longest_at_) / 1e6; }
    QString longest_phase() const { return longest_phase_; }
    double now_ms() const { return double(clock_.nsecsElapsed()) / 1e6; }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        if (now - last_ > longest_) {
            longest_ = now - last_;
            longest_at_ = now;
            longest_phase_ = phases_;
        }
        last_ = now;
        // The gap to the next tick begins in the phase the loop is in. A
        // tick allocates nothing unless phases were named: the meter must
        // not wait on a heap the measured work holds.
        if (phases_.contains(u','))
            phases_ = phases_.section(QStringLiteral(", "), -1);
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    qint64 longest_at_ = 0;
    QString phases_;
    QString longest_phase_;
};

} // namespace kavon::bench
