#include "services/ui/escape.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "services/ui/form_host.h"
#include "services/ui/show_form.h"

namespace kavon {

namespace {

constexpr char exempt_property[] = "kavon_no_escape";

// True for a widget inside an item view's viewport: a cell editor, which
// cancels its edit on Esc.
bool inside_cell_editor(QWidget* widget)
{
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        QWidget* parent = current->parentWidget();
        if (auto* view = qobject_cast<QAbstractItemView*>(parent))
            return current == view->viewport() && widget != current;
        if (current->isWindow())
            break;
    }
    return false;
}

class escape_closer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        // A drop-down's list closes on the key's shortcut check, before the
        // key itself reaches the list: a key sent to a popup, open or just
        // closed, is the popup's and never closes the form behind it.
        auto* widget = static_cast<QWidget*>(watched);
        if (QApplication::activePopupWidget() || widget->window()->windowType() == Qt::Popup
            || inside_cell_editor(widget))
            return false;
        QWidget* form = active_form();
        if (!form || is_escape_exempt(form))
            return false;
        close_form(form);
        return true;
    }
};

} // namespace

QWidget* active_form()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return nullptr;
    QMdiArea* host = form_host();
    if (host && host->window() == window) {
        QMdiSubWindow* sub = host->activeSubWindow();
        // A screen held behind a modal screen is not the active one.
        if (QWidget* held = held_active_screen())
            return held;
        return sub ? sub->widget() : nullptr;
    }
    if (qobject_cast<QMainWindow*>(window))
        return nullptr;
    return window;
}

void close_form_on_escape(int key)
{
    if (key != Qt::Key_Escape && key != 27)
        return;
    QWidget* form = active_form();
    if (form && !is_escape_exempt(form))
        close_form(form);
}

void install_escape_closer()
{
    static escape_closer* closer = nullptr;
    if (closer || !qApp)
        return;
    closer = new escape_closer(qApp);
    qApp->installEventFilter(closer);
}

void set_escape_exempt(QWidget* form, bool exempt)
{
    form->setProperty(exempt_property, exempt);
}

bool is_escape_exempt(const QWidget* form)
{
    return form->property(exempt_property).toBool();
}

} // namespace kavon
