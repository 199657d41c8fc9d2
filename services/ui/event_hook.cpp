/*
 * Runs a callback when a watched object receives an event of one type, through a small filter
 * object that on_event creates for that object.
 */
#include "services/ui/event_hook.h"

#include <QObject>

namespace kavon {

namespace {

class event_hook : public QObject {
public:
    event_hook(QObject* watched, QEvent::Type type, std::function<void()> then, std::function<bool(const QEvent&)> when)
        : QObject(watched), type_(type), then_(std::move(then)), when_(std::move(when))
    {
        // Being a child of the watched object, the hook is deleted along with it, so on_event
        // keeps no pointer.
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_ && (!when_ || when_(*event)))
            then_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> then_;
    std::function<bool(const QEvent&)> when_;
};

} // namespace

void on_event(QObject* watched, QEvent::Type type, std::function<void()> then, std::function<bool(const QEvent&)> when)
{
    new event_hook(watched, type, std::move(then), std::move(when));
}

} // namespace kavon
