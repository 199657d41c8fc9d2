#include "services/ui/popup_place.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>

#include <algorithm>

namespace kavon {

void align_popup_to_box(QComboBox* box)
{
    QWidget* popup = box->view() ? box->view()->window() : nullptr;
    if (!popup || !popup->isVisible() || popup == box->window() || !box->isRightToLeft())
        return;
    const QPoint right = box->mapToGlobal(QPoint(box->width(), 0));
    int x = right.x() - popup->width();
    if (QScreen* screen = box->screen()) {
        const QRect room = screen->availableGeometry();
        x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - popup->width()));
    }
    popup->move(x, popup->y());
}

} // namespace kavon
