#include "kit/widgets/room_parts.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace kavon::kit {

namespace {

// Where a place from part `from` to part `to` (not included) of `parts`
// begins and ends along a side of `length`.
std::pair<int, int> cut(int length, int parts, int from, int to, int gap)
{
    const int room = length - gap;
    const int begin = from == 0 ? 0 : from * room / parts + gap;
    const int end = to >= parts ? length : to * room / parts;
    return {begin, end};
}

} // namespace

QRect room_place(const QRect& room, const room_part& part, int gap)
{
    const auto [right, far] = cut(room.width(), part.columns, part.column, part.column + part.column_span, gap);
    const auto [top, bottom] = cut(room.height(), part.rows, part.row, part.row + part.row_span, gap);
    // Counted from the right: the place's left edge is the room's width less its far end.
    return {room.x() + room.width() - far, room.y() + top, far - right, bottom - top};
}

QLabel* card_label(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, Qt::white);
    label->setPalette(white);
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setOffset(7, 5);
    shadow->setBlurRadius(0);
    shadow->setColor(label->palette().color(QPalette::Shadow));
    label->setGraphicsEffect(shadow);
    return label;
}

} // namespace kavon::kit
