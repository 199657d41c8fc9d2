#include "kit/view/pane_cell.h"

#include <QWidget>
#include <algorithm>
#include <utility>

namespace kavon::kit {

namespace {

// The start and extent of cells [first, first + span) of `count` over `room`.
std::pair<int, int> cells_span(int first, int span, int count, bool fill, int room, int gap)
{
    const int unit = (room - gap) / std::max(count, 1);
    const int start = first * (unit + gap);
    return {start, fill ? room - start : span * unit + (span - 1) * gap};
}

} // namespace

QRect pane_rect(const pane_cell& cell, QSize page, int strip, int gap)
{
    const int top = cell.whole_page ? 0 : strip;
    const auto [x, width] = cells_span(cell.column, cell.across, cell.columns, cell.fill_across, page.width(), gap);
    const auto [y, height] = cells_span(cell.row, cell.down, cell.rows, cell.fill_down, page.height() - top, gap);
    return {x, top + y, width, height};
}

void place_from_right(QWidget* widget, int width, const QRect& r)
{
    widget->setGeometry(width - r.x() - r.width(), r.y(), r.width(), r.height());
}

} // namespace kavon::kit
