/*
 * Routes two Qt events into activation_steps(); one opening can raise both, so the steps must bear
 * repeating.
 */
#include "services/ui/activation_dialog.h"

#include <QEvent>

namespace kavon {

void activation_dialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Losing activation sends this event too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activation_steps();
}

void activation_dialog::showEvent(QShowEvent* event)
{
    activation_steps();
    QDialog::showEvent(event);
}

} // namespace kavon
