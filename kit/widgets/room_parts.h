#pragma once
// Places in a room cut into equal parts, for a page whose widgets stand
// where its design puts them rather than in a layout (a dashboard's grids,
// moved and enlarged by the user).
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace kavon::kit {

// The parts a place takes: across, `columns` parts counted from the right
// (a right-to-left page), the place from part `column` over `column_span`;
// down, `rows` parts from the top, from `row` over `row_span`.
struct room_part {
    int columns = 1, column = 0, column_span = 1;
    int rows = 1, row = 0, row_span = 1;
};

// The rectangle of `part` in `room`: the room less one gap is cut into the
// parts, a place after the first part starting one gap after its cut, and
// a place reaching the last part ending at the room's edge.
QRect room_place(const QRect& room, const room_part& part, int gap);

// A text shown as a card: centred on a white ground, its shadow 7 pixels
// beyond its right-hand edge and 5 below it.
QLabel* card_label(QWidget* parent, const QString& name);

} // namespace kavon::kit
