#pragma once
#include <QString>
#include <QStringList>
#include <QHash>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace kavon {

// Values a screen is opened with (a key to show, a help topic ...).
using form_args = QVariantMap;
using form_factory = std::function<QWidget*(const form_args&)>;

// Screens by name. Modules register the screens they provide; a menu item or
// toolbar command whose screen has no factory stays disabled (or does
// nothing) until one is registered. Names compare without case.
class form_registry {
public:
    static form_registry& instance();

    void add(const QString& name, form_factory factory);
    void remove(const QString& name);
    bool contains(const QString& name) const;
    QStringList names() const;
    // A new instance of the screen, or nullptr when none is registered.
    QWidget* create(const QString& name, const form_args& args = {}) const;

private:
    QHash<QString, form_factory> factories_;
};

// Decides whether the current user may open a screen; the main window
// installs one that asks its menu items (a screen that a menu item opens
// needs that item enabled). Without a gate every screen may open.
using form_gate = std::function<bool(const QString& name)>;
void set_form_gate(form_gate gate);
bool may_open_form(const QString& name);

// Opens a screen by name through show_form: a child screen already open is
// brought to the front instead of opening a second copy; a modal screen
// runs and is gone when the call returns. False when no factory exists or
// the gate refuses the screen: the right is checked here, where the screen
// opens, not only by a disabled menu item.
bool open_form(const QString& name, const form_args& args = {});

} // namespace kavon
