#pragma once
#include "database/work_progress.h"

namespace kavon::test {

// Asks its own stop once step `step` of the work has reached `fraction` of
// its units (0: at its first report), or with `at_done` once that many of
// its units are done, as a person pressing the stop then.
class stopping_progress : public work_progress {
public:
    stopping_progress(int step, double fraction, qint64 at_done = -1)
        : step_(step), fraction_(fraction), at_done_(at_done)
    {
    }
    void begin_step(const QString& what, qint64 units) override
    {
        work_progress::begin_step(what, units);
        check();
    }
    void advance(qint64 units) override
    {
        work_progress::advance(units);
        check();
    }
    void set_done(qint64 units) override
    {
        work_progress::set_done(units);
        check();
    }

private:
    void check()
    {
        const snapshot n = now();
        if (n.steps != step_)
            return;
        if (at_done_ >= 0 ? n.done >= at_done_
                          : fraction_ == 0 || (n.units > 0 && double(n.done) >= double(n.units) * fraction_))
            ask_stop();
    }
    int step_;
    double fraction_;
    qint64 at_done_;
};

} // namespace kavon::test
