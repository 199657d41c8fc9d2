/*
 * Sends warnings to one process-wide hook, or to Qt's beep while that is empty.
 */
#include "services/ui/beep.h"

#include <QApplication>

namespace kavon {

namespace {
// Built on first use, so even a static initialiser elsewhere may set it.
std::function<void()>& beep_hook()
{
    static std::function<void()> hook;
    return hook;
}
}

void beep()
{
    if (beep_hook())
        beep_hook()();
    else
        QApplication::beep();
}

void set_beep_hook(std::function<void()> hook)
{
    beep_hook() = std::move(hook);
}

} // namespace kavon
