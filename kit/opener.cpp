#include "kit/opener.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusTipEvent>
#include <QCoreApplication>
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

bool form_registry::add_finish(const QString& name, std::function<void(QWidget*)> finish)
{
    const auto found = factories_.find(name.toLower());
    if (found == factories_.end() || !finish)
        return false;
    form_factory made = found.value();
    found.value() = [made = std::move(made), finish = std::move(finish)](const form_args& args) {
        QWidget* screen = made(args);
        if (screen)
            finish(screen);
        return screen;
    };
    return true;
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
    return factories_.keys();
}

QWidget* form_registry::create(const QString& name, const form_args& args) const
{
    const auto it = factories_.constFind(name.toLower());
    if (it == factories_.constEnd() || !*it)
        return nullptr;
    QWidget* form = (*it)(args);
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

bool may_open_form(const QString& name) { return !gate() || gate()(name); }

namespace {
QHash<QString, QVariant>& last_keys()
{
    static QHash<QString, QVariant> keys;
    return keys;
}
const QString key_arg = QStringLiteral("key");
} // namespace

QVariant last_form_key(const QString& name)
{
    return last_keys().value(name.toLower());
}

void remember_form_key(const QString& name, const QVariant& key)
{
    if (key.isValid())
        last_keys().insert(name.toLower(), key);
}

void forget_form_keys()
{
    last_keys().clear();
}

bool bring_open_form_to_front(const QString& name)
{
    QWidget* open = open_child(name);
    if (!open)
        return false;
    show_form(open);
    return true;
}

bool open_form(const QString& name, const form_args& asked)
{
    if (!may_open_form(name))
        return false;
    form_args args = asked;
    if (args.contains(key_arg))
        remember_form_key(name, args.value(key_arg));
    else if (const QVariant last = last_form_key(name); last.isValid())
        args.insert(key_arg, last);
    if (QWidget* open = open_child(name)) {
        // An open screen shows the key asked for, unless typed input would
        // be lost: then it only comes to the front.
        if (asked.contains(key_arg))
            if (auto* keyed = dynamic_cast<keyed_screen*>(open))
                keyed->show_opened(asked);
        show_form(open);
        return true;
    }
    QWidget* form = form_registry::instance().create(name, args);
    if (!form)
        return false;
    if (is_child_form(form)) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        show_form(form);
        return true;
    }
    // A modal screen: it lives exactly as long as it is shown.
    QPointer<QWidget> guard(form);
    show_form(form);
    delete guard.data();
    return true;
}

namespace kit {

QVariant opening_key(const form_args& args) { return args.value(QStringLiteral("key")); }

void mark_child_screen(QWidget* screen) { set_child_form(screen); }

QString not_built_text() { return QStringLiteral("اين بخش هنوز در اين نسخه از برنامه آماده نشده است"); }

void say_not_built(QWidget* from)
{
    if (!from)
        return;
    QStatusTipEvent tip(not_built_text());
    QCoreApplication::sendEvent(from, &tip);
}

} // namespace kit

} // namespace kavon
