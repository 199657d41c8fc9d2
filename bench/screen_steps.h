#pragma once
// A record screen stepped back and forth as a user steps it, timed and
// with the statements each step sends counted.
#include <QCoreApplication>
#include <algorithm>
#include <functional>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "kit/record/record_screen.h"

namespace kavon::bench {

struct screen_steps {
    double median_ms = 0;
    qint64 statements = 0;   // the most one step sent
};

// `rounds` steps of the shown screen (back and forth in turn, so that it
// never reaches an end), after a step each way to warm its statements; `sound` is cleared when a
// step did not move by one record of the screen's register (the number
// moved checked by moved(from, to, forward)).
inline screen_steps step_screen(record::record_screen& form, connection& conn, int rounds, bool& sound,
                                const std::function<bool(qint64, qint64, bool)>& moved)
{
    const auto shown = [&] { return form.machine().loaded_key().toLongLong(); };
    form.go(record::step::previous);
    form.go(record::step::next);
    screen_steps out;
    out.median_ms = median_ms(rounds, [&](int i) {
        const bool forward = i % 2 != 0;
        const qint64 from = shown(), sent = conn.statement_count();
        form.go(forward ? record::step::next : record::step::previous);
        out.statements = std::max(out.statements, conn.statement_count() - sent);
        sound = sound && moved(from, shown(), forward);
    });
    QCoreApplication::processEvents();
    return out;
}

} // namespace kavon::bench
