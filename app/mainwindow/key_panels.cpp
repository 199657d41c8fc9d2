#include "app/mainwindow/key_panels.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>
#include <QWindow>

#include "app/mainwindow/lock_keys.h"

namespace kavon {

namespace {

std::optional<key_panels::locks> window_system_locks()
{
    const std::optional<lock_key_states> now = read_lock_keys();
    if (!now)
        return std::nullopt;
    return key_panels::locks{now->caps, now->num};
}

void show_state(QLabel* panel, const QString& name, bool on)
{
    if (!panel)
        return;
    panel->setText(name);
    panel->setEnabled(on);
}

} // namespace

key_panels::key_panels(QLabel* caps, QLabel* num, QLabel* insert, QObject* parent)
    : QObject(parent), read_locks(window_system_locks), caps_(caps), num_(num), insert_(insert)
{
    const QString tip = QStringLiteral("وضعيت كليد %1");
    if (caps_)
        caps_->setToolTip(tip.arg(QStringLiteral("Caps Lock")));
    if (num_)
        num_->setToolTip(tip.arg(QStringLiteral("Num Lock")));
    if (insert_)
        insert_->setToolTip(tip.arg(QStringLiteral("Insert")));
    for (QLabel* panel : {caps_, num_, insert_})
        if (panel)
            panel->setAlignment(Qt::AlignCenter);
    if (qApp)
        qApp->installEventFilter(this);
    refresh();
}

key_panels::~key_panels()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void key_panels::refresh()
{
    if (const std::optional<locks> now = read_locks ? read_locks() : std::nullopt) {
        caps_on_ = now->caps;
        num_on_ = now->num;
    }
    show_states();
}

void key_panels::show_states()
{
    show_state(caps_, QStringLiteral("حروف بزرگ"), caps_on_);
    show_state(num_, QStringLiteral("اعداد"), num_on_);
    show_state(insert_, QStringLiteral("درج"), insert_on_);
}

// The event last seen, offered again to a parent of the widget it was seen
// at (or, coming from the window, to the widget holding the window's focus).
bool key_panels::seen_below(const QObject* watched, const QEvent* event) const
{
    auto* key = static_cast<const QKeyEvent*>(event);
    if (event != last_key_ || event->type() != last_type_ || key->timestamp() != last_stamp_ || !last_target_)
        return false;
    auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget)
        return false;
    if (auto* below = qobject_cast<const QWidget*>(last_target_.data()))
        return widget != below && widget->isAncestorOf(below);
    return widget->window()->windowHandle() == last_target_.data();
}

bool key_panels::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool repeat = seen_below(watched, event);
        last_key_ = event;
        last_type_ = event->type();
        last_stamp_ = key->timestamp();
        last_target_ = watched;
        if (repeat)
            break;
        if (key->isAutoRepeat())
            break;
        const bool press = event->type() == QEvent::KeyPress;
        const std::optional<locks> known = read_locks ? read_locks() : std::nullopt;
        if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock) {
            if (known) {
                caps_on_ = known->caps;
                num_on_ = known->num;
            } else if (press) {
                bool& on = key->key() == Qt::Key_CapsLock ? caps_on_ : num_on_;
                on = !on;
            }
            show_states();
        } else if (press && key->key() == Qt::Key_Insert
                   && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
            insert_on_ = !insert_on_;
            show_states();
        }
        break;
    }
    case QEvent::ApplicationStateChange:
        // The locks may have changed while another program had the keyboard.
        if (watched == qApp)
            refresh();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kavon
