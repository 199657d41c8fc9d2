/*
 * Opens screens by name, ignoring letter case. open_form asks the gate first, then hands an
 * already open child window to show_form, and otherwise builds the form through the factory
 * registered under that name. The registry instance and the gate are shared by the whole program.
 */
#include "app/mainwindow/form_registry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "services/ui/form_host.h"
#include "services/ui/show_form.h"

namespace kavon {

form_registry& form_registry::instance()
{
    static form_registry registry;
    return registry;
}

void form_registry::add(const QString& name, form_factory factory)
{
    factories_.insert(name.toLower(), std::move(factory));
}

void form_registry::remove(const QString& name)
{
    factories_.remove(name.toLower());
}

bool form_registry::contains(const QString& name) const
{
    return !name.isEmpty() && factories_.contains(name.toLower());
}

QStringList form_registry::names() const
{
    // The names come back in lower case, as add stored them.
    return factories_.keys();
}

QWidget* form_registry::create(const QString& name, const form_args& args) const
{
    const auto it = factories_.constFind(name.toLower());
    if (it == factories_.constEnd() || !*it)
        return nullptr;
    QWidget* form = (*it)(args);
    // open_child finds a window by its object name, so a form without one takes the name it was
    // asked for.
    if (form && form->objectName().isEmpty())
        form->setObjectName(name);
    return form;
}

namespace {

QWidget* open_child(const QString& name)
{
    QMdiArea* area = form_host();
    if (!area)
        return nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (QWidget* w = sub->widget(); w && w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

} // namespace

namespace {
form_gate& gate()
{
    static form_gate g;
    return g;
}
} // namespace

void set_form_gate(form_gate g) { gate() = std::move(g); }

// While no gate is set, every name may open.
bool may_open_form(const QString& name) { return !gate() || gate()(name); }

bool open_form(const QString& name, const form_args& args)
{
    if (!may_open_form(name))
        return false;
    // An open window is reused as it is; args do not reach it.
    if (QWidget* open = open_child(name)) {
        show_form(open);
        return true;
    }
    QWidget* form = form_registry::instance().create(name, args);
    if (!form)
        return false;
    if (is_child_form(form)) {
        // Closing the window frees the form, so the next open_form builds a new one.
        form->setAttribute(Qt::WA_DeleteOnClose);
        show_form(form);
        return true;
    }
    // A modal screen: it lives exactly as long as it is shown.
    QPointer<QWidget> guard(form);
    show_form(form);
    // The guard is null if the form was already destroyed while shown, and deleting null does
    // nothing.
    delete guard.data();
    return true;
}

} // namespace kavon
