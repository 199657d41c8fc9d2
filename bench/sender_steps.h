#pragma once
// The request and fax screens stepped as a user steps them.
#include <QApplication>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/screen_steps.h"
#include "secretariat/workflow/sender_form.h"

namespace kavon::bench {

// The screen of `kind` opened on `middle` in a window of its own, then
// stepped back and forth; a step that does not move to the neighbour
// stops the benchmark, naming `what` screen.
inline screen_steps step_sender_screen(secretariat::sender_kind kind, login_state& state, qint64 middle, connection& shared,
                                       const char* what)
{
    auto stepping = std::make_unique<secretariat::sender_form>(kind, state);
    stepping->set_opening_key(middle);
    stepping->machine();
    stepping->resize(1400, 900);
    stepping->show();
    QApplication::processEvents();
    bool moved = stepping->shown().number == middle;
    const screen_steps stepped = step_screen(*stepping, shared, 21, moved, [](qint64 from, qint64 to, bool forward) {
        return forward ? to > from : to < from;
    });
    if (!moved)
        throw std::runtime_error(std::string("a step on the ") + what + " screen did not move to its neighbour");
    return stepped;
}

} // namespace kavon::bench
