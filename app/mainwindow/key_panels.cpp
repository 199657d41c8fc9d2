#include "app/mainwindow/key_panels.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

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
    show_state(caps_, QStringLiteral("CAPS"), caps_on_);
    show_state(num_, QStringLiteral("NUM"), num_on_);
    show_state(insert_, QStringLiteral("INS"), insert_on_);
}

bool key_panels::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The same event is offered again to each parent it travels to. A
        // later event may be made at the same address with the same time
        // (events made by a program carry none): its kind or key tells it.
        if (event == last_key_ && key->timestamp() == last_stamp_ && event->type() == last_type_
            && key->key() == last_code_)
            break;
        last_key_ = event;
        last_stamp_ = key->timestamp();
        last_type_ = event->type();
        last_code_ = key->key();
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
