#include "services/ui/form_host.h"

#include <QMdiArea>
#include <QPointer>

namespace kavon {

namespace {
QPointer<QMdiArea>& host()
{
    static QPointer<QMdiArea> area;
    return area;
}
}

void set_form_host(QMdiArea* area)
{
    host() = area;
    // A child form larger than the area is reached by scrolling the area.
    if (area) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

QMdiArea* form_host()
{
    return host().data();
}

QWidget* form_host_window()
{
    return host() ? host()->window() : nullptr;
}

} // namespace kavon
