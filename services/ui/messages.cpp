#include "services/ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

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

QPointer<wait_form>& current_notice()
{
    static QPointer<wait_form> notice;
    return notice;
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

// While a notice is up, a mouse button pressed on any widget outside it
// closes it; the press itself goes on where it was aimed.
class notice_closer : public QObject {
public:
    explicit notice_closer(QWidget* notice) : notice_(notice) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::NonClientAreaMouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (notice_ && widget && widget->window() != notice_ && notice_->isVisible())
            close_form(notice_);
        return false;
    }

private:
    QPointer<QWidget> notice_;
};

QWidget* owner_for(QWidget* parent)
{
    if (parent)
        return parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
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
        if (current_notice() && current_notice()->isVisible()) {
            beep();
            return;
        }
        QPointer<wait_form> form = new wait_form(wait_form::kind::notice, QLatin1Char('\n') + text,
                                                 owner_for(nullptr));
        current_notice() = form;
        // The notice holds nothing out of reach: a click on another control
        // closes it and goes on to that control.
        notice_closer closer(form);
        qApp->installEventFilter(&closer);
        show_form_in_reach(form);
        qApp->removeEventFilter(&closer);
        delete form;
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
