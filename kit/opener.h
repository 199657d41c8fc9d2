#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace kavon {

struct login_state;
login_state& current_login();

// Values a screen is opened with: the key of the record to show in
// args["key"], a help topic ...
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
    // Lets another module finish each screen the factory of `name` makes
    // (a button of its own added to the screen); false, nothing changed,
    // when no factory of that name is registered yet.
    bool add_finish(const QString& name, std::function<void(QWidget*)> finish);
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

// A screen that shows records by key: the opener asks it to show another
// key when it is already open. Record screens implement it.
class keyed_screen {
public:
    virtual ~keyed_screen() = default;
    // Shows the record of `key`; false (nothing changed) while the screen
    // holds unsaved input.
    virtual bool show_opened_key(const QVariant& key) = 0;
    // Shows what an opening asks for when the screen takes more than the
    // key (a viewer: the cartable item it was opened for); the key alone
    // unless the screen says otherwise.
    virtual bool show_opened(const QVariantMap& args) { return show_opened_key(args.value(QStringLiteral("key"))); }
};

// Opens a screen by name through show_form: a child screen already open is
// brought to the front instead of opening a second copy, and shows the key
// asked for unless it holds unsaved input; a modal screen runs and is gone
// when the call returns. Opened with a key, the key is remembered as the
// screen's last; opened without one (from a menu), the last key remembered
// is passed on. False when no factory exists or the gate refuses the
// screen: the right is checked here, where the screen opens, not only by a
// disabled menu item.
bool open_form(const QString& name, const form_args& args = {});
// Brings the child screen `name` to the front when it is open; false when
// it is not (nothing is opened).
bool bring_open_form_to_front(const QString& name);

// The last key a screen was opened with (invalid when none).
QVariant last_form_key(const QString& name);
void remember_form_key(const QString& name, const QVariant& key);
// Forgets every screen's last key: at a company or a year change.
void forget_form_keys();

namespace kit {

// The key a screen is opened with: args["key"] (invalid when none).
QVariant opening_key(const form_args& args);
// Marks a screen that opens as a child window of the main window.
void mark_child_screen(QWidget* screen);

// What a menu item, button or tree node whose screen is not built yet says
// in the main window's status bar.
QString not_built_text();
// Says it from `from`: the status tip travels up to the main window's
// status bar, as a menu item's does.
void say_not_built(QWidget* from);

// Registers the screen T under `name`: made on the current login with
// `leading` before it (held by value, as add_record_screen holds it),
// opened as a child window of the main window.
template <typename T, typename... Leading>
void add_child_screen(const QString& name, Leading... leading)
{
    form_registry::instance().add(name, [=](const form_args&) -> QWidget* {
        auto* screen = new T(leading..., current_login());
        mark_child_screen(screen);
        return screen;
    });
}

// Registers the record screen T under `name`: made on the current login
// with `leading` before it (a kind, a variant: held by value, so pass
// std::cref for one that must stay a reference), opened as a child window
// when `child`, showing the record of the opener's key.
template <typename T, typename... Leading>
void add_record_screen(const QString& name, bool child, Leading... leading)
{
    form_registry::instance().add(name, [=](const form_args& args) -> QWidget* {
        auto* screen = new T(leading..., current_login());
        if (child)
            mark_child_screen(screen);
        screen->set_opening_key(opening_key(args));
        return screen;
    });
}

} // namespace kit

} // namespace kavon
