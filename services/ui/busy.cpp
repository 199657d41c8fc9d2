/*
 * Shows and clears the busy pointer through Qt's stack of override cursors.
 */
#include "services/ui/busy.h"

#include <QApplication>
#include <QCursor>

namespace kavon {

void begin_busy()
{
    // Pushes only onto an empty stack, so repeated calls add no entries.
    const QCursor* current = QApplication::overrideCursor();
    if (!current)
        QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    else if (current->shape() != Qt::BusyCursor)
        QApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
}

void end_busy()
{
    // Pops every entry: an inner busy_guard's end also clears the outer one's pointer.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void pause_seconds(float)
{
    QCoreApplication::processEvents();
}

} // namespace kavon
