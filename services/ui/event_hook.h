#pragma once
#include <QEvent>
#include <functional>

class QObject;

namespace kavon {

// Runs `then` each time `watched` receives an event of `type` that `when`
// accepts (every one without `when`), after the object's other filters and
// before the object itself; the event goes on to the object. The hook lives
// as long as `watched`.
void on_event(QObject* watched, QEvent::Type type, std::function<void()> then,
              std::function<bool(const QEvent&)> when = {});

} // namespace kavon
