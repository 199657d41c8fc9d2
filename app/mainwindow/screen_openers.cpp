#include "app/mainwindow/screen_openers.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace kavon {

screen_openers::screen_openers(QMdiArea* area) : QObject(area), area_(area)
{
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) { activated(sub); });
}

void screen_openers::activated(QMdiSubWindow* sub)
{
    // Nothing in front (the main window lost the focus, a window closing):
    // the last window in front is still the one the next opens from.
    if (!sub)
        return;
    if (!openers_.contains(sub)) {
        // Its first time in front: it was opened from the window in front
        // until now.
        openers_.insert(sub, front_ != sub ? front_ : QPointer<QMdiSubWindow>());
        sub->installEventFilter(this);
        connect(sub, &QObject::destroyed, this, [this, sub] { openers_.remove(sub); });
    }
    front_ = sub;
}

bool screen_openers::eventFilter(QObject* watched, QEvent* event)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (!sub || !openers_.contains(sub))
        return QObject::eventFilter(watched, event);
    // The area puts another window in front while the closing one goes:
    // whether it was in front is known before.
    if (event->type() == QEvent::Close) {
        closing_ = sub;
        closing_was_front_ = front_ == sub;
    }
    // Hidden itself, not with the main window: the window was closed.
    if (event->type() == QEvent::Hide && sub->isHidden())
        closed(sub);
    return QObject::eventFilter(watched, event);
}

void screen_openers::closed(QMdiSubWindow* sub)
{
    const bool was_front = front_ == sub || (closing_ == sub && closing_was_front_);
    closing_ = nullptr;
    const QPointer<QMdiSubWindow> opener = openers_.take(sub);
    sub->removeEventFilter(this);
    // What it opened returns to where it was opened from itself.
    for (auto it = openers_.begin(); it != openers_.end(); ++it)
        if (it.value() == sub)
            it.value() = opener;
    // A window closed behind the one in front changes nothing in front.
    if (!was_front)
        return;
    if (!opener || !open_in_area(opener))
        return;
    // After the area has put its own choice in front; a window brought to
    // the front meanwhile (the closing screen's successor) stays there.
    QMetaObject::invokeMethod(this, [this, opener, chosen = front_] {
        if (front_ == chosen && opener && open_in_area(opener))
            area_->setActiveSubWindow(opener);
    }, Qt::QueuedConnection);
}

bool screen_openers::open_in_area(QMdiSubWindow* sub) const
{
    return !sub->isHidden() && area_->subWindowList().contains(sub);
}

} // namespace kavon
