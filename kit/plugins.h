#pragma once
// What only some screens need (sound, charts, the serial line) is built as
// plugins of the program with the heavy libraries they link, loaded when
// such a screen first asks for them: the program starts without them.
// Each plugin hands out one object implementing its interface (declared
// beside its users with Q_DECLARE_INTERFACE); a test that links the
// plugin's code itself (its static library) registers that instead.
#include <QObject>
#include <QString>
#include <QStringList>

namespace kavon::kit {

// The object of plugin `name` (the module kavon_<name>_plugin), loaded on
// first use and kept for the life of the process; nullptr when it cannot be
// loaded, the reason in `why`.
QObject* plugin_instance(const QString& name, QString* why = nullptr);

// The object implementing `I` that a test linked into this process with
// the plugin's code, standing in for the plugin's; nullptr when none was.
template <typename I>
I*& linked_plugin_object()
{
    static I* linked = nullptr;
    return linked;
}

// The interface `I` of plugin `name`: the object linked for `I` when a test
// linked the plugin's code into this process, else the plugin's object;
// nullptr when neither is there (the reason in `why`).
template <typename I>
I* plugin_interface(const QString& name, QString* why = nullptr)
{
    if (I* linked = linked_plugin_object<I>())
        return linked;
    QString reason;
    I* found = qobject_cast<I*>(plugin_instance(name, &reason));
    if (!found && why)
        *why = reason.isEmpty() ? QStringLiteral("%1 is not the plugin asked for").arg(name) : reason;
    return found;
}

// Where plugins are looked for, in turn: KAVON_PLUGIN_PATH, the "plugins"
// folder beside the program, the build's plugin folder.
QStringList plugin_folders();

} // namespace kavon::kit

// In a plugin's code built as its static library (KAVON_LINKED_PLUGIN): an
// object of `type` registered through `setter` when the code is linked
// into a test, standing in for the plugin's.
#ifdef KAVON_LINKED_PLUGIN
#define KAVON_LINKED_PLUGIN_OBJECT(type, setter)                                              \
    namespace {                                                                             \
    type linked_plugin_object;                                                              \
    [[maybe_unused]] const bool linked_plugin_registered = (setter(&linked_plugin_object), true); \
    }
#else
#define KAVON_LINKED_PLUGIN_OBJECT(type, setter)
#endif
