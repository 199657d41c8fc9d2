#include "services/ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "services/login_state.h"
#include "services/ui/beep.h"
#include "services/ui/form_host.h"
#include "services/ui/message_forms.h"
#include "services/ui/show_form.h"
#include "services/ui/zoom_rules.h"

namespace kavon {

namespace {

dialogue_hook& hook()
{
    static dialogue_hook current;
    return current;
}

constexpr char notice_property[] = "kavon_notice";
constexpr char fresh_property[] = "kavon_notice_fresh";

// The notice last shown: on the screen, or closed and waiting to go with
// the next one.
QPointer<wait_form>& current_notice()
{
    static QPointer<wait_form> notice;
    return notice;
}

// The window the notice last shown stays above: the one in front when it
// was asked for.
QPointer<QWidget>& notice_owner()
{
    static QPointer<QWidget> owner;
    return owner;
}

// The texts asked for while the notice on the screen was being shown, in
// the same turn of the program: each comes up when the one before closes,
// as each waited its turn when a notice held its caller.
QStringList& notices_in_turn()
{
    static QStringList texts;
    return texts;
}

QPointer<wait_auto_form>& current_alert()
{
    static QPointer<wait_auto_form> alert;
    return alert;
}

std::function<void()>& cartable_opener()
{
    static std::function<void()> opener;
    return opener;
}

void open_notice(const QString& text);

bool is_modifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_Mode_switch;
}

// Looks after a notice on the screen: a mouse button pressed on any other
// window closes it, and the press goes on where it was aimed; so does a
// key typed into another window (the notice's owner closed and the keys
// went elsewhere), but not the key whose handling asked for it. A window
// that comes up while it shows (the form the same code opens next) takes
// it above itself, in reach of that form's modality. The notice never
// keeps the keys: the window the person works in has them back whenever
// the notice got them (a platform that activates every window it shows)
// and as it closes, and a key that still reaches the notice closes it and
// goes on to that window. Once closed, the next text waiting its turn
// comes up.
class notice_keeper : public QObject {
public:
    explicit notice_keeper(wait_form* notice) : QObject(notice), notice_(notice)
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == notice_ && type == QEvent::WindowActivate) {
            QMetaObject::invokeMethod(this, [this] {
                if (notice_->isVisible() && QApplication::activeWindow() == notice_)
                    if (QWidget* work = working_window())
                        give_keys(work);
            }, Qt::QueuedConnection);
            return false;
        }
        if (watched == notice_ && type == QEvent::Hide) {
            if (QWidget* work = working_window(); work && QApplication::activeWindow() != work)
                give_keys(work);
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, [] {
                if (!notices_in_turn().isEmpty() && !(current_notice() && current_notice()->isVisible()))
                    open_notice(notices_in_turn().takeFirst());
            }, Qt::QueuedConnection);
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !notice_->isVisible())
            return false;
        if (widget->window() == notice_) {
            // A key that reached the notice closes it and goes on to the
            // window the person works in (a modifier alone leaves it).
            if (type != QEvent::KeyPress || is_modifier(static_cast<QKeyEvent*>(event)->key()))
                return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            QWidget* work = working_window();
            close_form(notice_);
            if (!work)
                return true;
            give_keys(work);
            QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(work->focusWidget() ? work->focusWidget() : work, &again);
            return true;
        }
        if (type == QEvent::Show && widget->isWindow()) {
            const Qt::WindowType kind = widget->windowType();
            if (kind == Qt::Window || kind == Qt::Dialog)
                stand_above(widget);
            return false;
        }
        if (type == QEvent::KeyPress) {
            if (!notice_->property(fresh_property).toBool() && !is_modifier(static_cast<QKeyEvent*>(event)->key()))
                close_form(notice_);
            return false;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::NonClientAreaMouseButtonPress)
            close_form(notice_);
        return false;
    }

private:
    // The window the person works in: a modal form, else the active window,
    // else the notice's owner, else the window the notice stands above.
    QWidget* working_window() const
    {
        const auto usable = [this](QWidget* w) {
            return w && w != notice_ && w->isVisible() && !w->property(notice_property).toBool();
        };
        if (QWidget* modal = QApplication::activeModalWidget(); usable(modal))
            return modal;
        if (QWidget* active = QApplication::activeWindow(); usable(active))
            return active;
        if (QWidget* owner = notice_owner(); owner && usable(owner->window()))
            return owner->window();
        if (QWindow* above = notice_->windowHandle() ? notice_->windowHandle()->transientParent() : nullptr)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == above && usable(w))
                    return w;
        return nullptr;
    }
    static void give_keys(QWidget* window)
    {
        window->activateWindow();
        // Where no window manager answers at once, the program's own idea
        // of the active window follows now, so the next key reaches it.
        if (QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
    }

    // Once the window is on the screen (its modality has blocked the other
    // windows by then), the notice becomes its dialog: above it, and not
    // held by it.
    void stand_above(QWidget* window)
    {
        const QPointer<QWidget> above(window);
        QMetaObject::invokeMethod(this, [this, above] {
            if (!above || !above->isVisible() || !notice_->isVisible() || !above->windowHandle())
                return;
            notice_->windowHandle()->setTransientParent(above->windowHandle());
            notice_->raise();
        }, Qt::QueuedConnection);
    }

    wait_form* notice_;
};

QWidget* owner_for(QWidget* parent)
{
    if (parent)
        return parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    // A notice closes at the next press: what opens now belongs to the
    // window it stands above.
    if (active && active->property(notice_property).toBool())
        return notice_owner();
    return active;
}

void open_notice(const QString& text)
{
    // The one closed before goes now, none of its own code still running.
    if (current_notice())
        current_notice()->deleteLater();
    QWidget* owner = owner_for(nullptr);
    // Placed on its owner's screen, then nobody's child: the owner closing
    // leaves it up.
    auto* form = new wait_form(wait_form::kind::notice, QLatin1Char('\n') + text, owner);
    if (owner)
        form->setParent(nullptr, form->windowFlags());
    form->setProperty(notice_property, true);
    form->setAttribute(Qt::WA_QuitOnClose, false);
    // Shown without taking the keys from the window the person works in.
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    new notice_keeper(form);
    current_notice() = form;
    notice_owner() = owner;
    // Until the program takes its next event, a notice asked for waits its
    // turn behind this one instead of being refused.
    form->setProperty(fresh_property, true);
    QMetaObject::invokeMethod(form, [form] { form->setProperty(fresh_property, false); }, Qt::QueuedConnection);
    show_form_in_reach(form, owner);
}

short ask(message_kind kind, const QString& text, QWidget* parent)
{
    const bool question = kind == message_kind::yesno || kind == message_kind::yesno_big;
    short answer = 0;
    if (hook()) {
        const short given = hook()(kind, text);
        answer = question && given == 1 ? 1 : 0;
    } else {
        // On the heap: an owner closed while the form is up takes the form
        // with it, and the guard notices.
        QPointer<msg_form> form = new msg_form(kind, text, owner_for(parent));
        show_form(form);
        if (form) {
            answer = form->answer();
            delete form;
        }
    }
    current_login().dialog_answer = answer;
    return answer;
}

} // namespace

void msg_box(const QString& text, QWidget* parent)
{
    ask(message_kind::box, text, parent);
}

QString naming_box(const QString& text, const QString& caption)
{
    const QString name = caption.trimmed();
    return name.isEmpty() ? text : text + QLatin1Char(' ') + name + QLatin1Char(' ');
}

void msg_box_big(const QString& text, QWidget* parent)
{
    ask(message_kind::box_big, text, parent);
}

bool refuse_in_box(QWidget* box, const QString& text, QWidget* parent)
{
    const QPointer<QWidget> kept(box);
    msg_box(text, parent);
    if (!kept)
        return false;
    focus_refused(kept);
    return true;
}

void focus_refused(QWidget* box)
{
    // The message that refused it was the active window: its closing hands
    // the keys back to the box's window, also where no window manager
    // activates it again, so what is typed next reaches the box.
    if (QWidget* window = box->window(); window && window->isVisible() && !window->isActiveWindow())
        window->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    auto* line = qobject_cast<QLineEdit*>(box);
    if (auto* combo = qobject_cast<QComboBox*>(box))
        line = combo->lineEdit();
    if (line)
        line->selectAll();
}

short msg_yesno(const QString& question, QWidget* parent)
{
    return ask(message_kind::yesno, question, parent);
}

short msg_yesno_big(const QString& question, QWidget* parent)
{
    return ask(message_kind::yesno_big, question, parent);
}

void show_notice(const QString& text)
{
    if (hook()) {
        hook()(message_kind::notice, text);
        return;
    }
    try {
        // The call returns with the notice on the screen: what the user
        // does next (a click elsewhere closes it and goes on) runs after
        // the code that asked for it has finished.
        if (wait_form* up = current_notice(); up && up->isVisible()) {
            if (up->property(fresh_property).toBool())
                notices_in_turn() << text;
            else
                beep();
            return;
        }
        open_notice(text);
    } catch (...) {
        // A notice is best-effort: it never disturbs the work that asked for it.
    }
}

void show_column_sum(const QString& text)
{
    if (hook()) {
        hook()(message_kind::column_sum, text);
        return;
    }
    QPointer<wait_form> form = new wait_form(wait_form::kind::column_sum, text, owner_for(nullptr));
    show_form(form);
    delete form;
}

void show_wait_auto(const QString& text)
{
    try {
        QPointer<wait_auto_form>& alert = current_alert();
        const bool fresh = !alert;
        if (fresh)
            alert = new wait_auto_form;
        alert->set_text(text);
        show_form(alert);
        if (!fresh || !alert)
            return;
        // At the top of the main window's document area, centred.
        const QSize size = alert->size();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(alert->parentWidget())) {
            const QRect area = form_host() ? form_host()->viewport()->rect() : QRect();
            const QSize outer = sub->size();
            sub->move(zoom::dialog_position(area, outer, 0, 0.0).x(), 0);
        } else {
            alert->move(zoom::dialog_position(alert->screen()->availableGeometry(), size, 0, 0.0));
        }
    } catch (...) {
        // The alert comes back at the next check.
    }
}

void set_personal_cartable_opener(std::function<void()> opener)
{
    cartable_opener() = std::move(opener);
}

void open_personal_cartable()
{
    if (const std::function<void()> opener = cartable_opener())
        opener();
}

void show_message(const QString& text) { msg_box(text); }
bool ask_question(const QString& text) { return msg_yesno(text) == 1; }
void show_notice_text(const QString& text) { show_notice(text); }

void set_dialogue_hook(dialogue_hook new_hook)
{
    hook() = std::move(new_hook);
}

} // namespace kavon
