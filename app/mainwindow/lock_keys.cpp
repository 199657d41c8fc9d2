// Kept apart: the X11 headers define macros (KeyPress, None, Bool ...) that
// clash with Qt's names.
#include "app/mainwindow/lock_keys.h"

#include <QGuiApplication>

#ifdef KAVON_HAS_X11
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#endif

namespace kavon {

std::optional<lock_key_states> read_lock_keys()
{
#ifdef KAVON_HAS_X11
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    auto indicator = [display](const char* name) {
        Bool on = False;
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
            return false;
        return on == True;
    };
    return lock_key_states{indicator("Caps Lock"), indicator("Num Lock")};
#else
    return std::nullopt;
#endif
}

} // namespace kavon
