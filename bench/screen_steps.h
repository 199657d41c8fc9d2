#pragma once
// A record screen stepped back and forth as a user steps it, timed and
// with the statements each step sends counted.
#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <memory>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "kit/record/record_screen.h"
#include "services/login_state.h"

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

// The first figures of a numbered document's screen as a user takes them:
// the screen opened (it shows the newest record, the n-th), a step back
// with "قبلي", a quick find of a typed number (`prefix` and the number), 7
// rounds each; `sound` cleared when the screen shows another record than
// the one asked for. The screen stays open in `form`.
struct open_step_find {
    double open = 0, step = 0, find = 0;
};
template <typename Form>
open_step_find time_open_step_find(login_state& state, qint64 n, const QString& prefix, bool& sound,
                                   std::unique_ptr<Form>& form)
{
    const auto shown = [](const Form& f) { return f.machine().loaded_key().toLongLong(); };
    open_step_find out;
    out.open = median_ms(7, [&](int) {
        Form opened(state);
        opened.show();
        QCoreApplication::processEvents();
        sound = sound && shown(opened) == n;
    });
    form = std::make_unique<Form>(state);
    form->show();
    QCoreApplication::processEvents();
    out.step = median_ms(7, [&](int) {
        const qint64 from = shown(*form);
        form->go(record::step::previous);
        sound = sound && shown(*form) == from - 1;
    });
    out.find = median_ms(7, [&](int r) {
        form->find_number(prefix + QString::number(n / 2 + r));
        sound = sound && shown(*form) == n / 2 + r;
    });
    return out;
}

} // namespace kavon::bench
