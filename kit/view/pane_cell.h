#pragma once
// Where a pane stands on a page laid out by places rather than by a layout
// (a dashboard's grids): a cell of a grid of equal cells over the room below
// the page's strip, or over the whole page, counted from the right edge on
// a right-to-left page. Each cell of `n` takes (room - gap) / n, so that two
// halves leave one gap between them; a pane that fills on a side reaches
// the room's far edge there.
#include <QRect>

class QWidget;

namespace kavon::kit {

struct pane_cell {
    int column = 0, columns = 1, across = 1;   // its first column, their count, the columns it spans
    int row = 0, rows = 1, down = 1;
    bool fill_across = false, fill_down = false;
    bool whole_page = false;                   // over the strip too

    // Cell (column, row) of a grid of `columns` by `rows`.
    static pane_cell at(int column, int columns, int row, int rows) { return {column, columns, 1, row, rows, 1}; }
    // The whole room below the strip.
    static pane_cell room() { return {0, 1, 1, 0, 1, 1, true, true}; }
};

// The pane's rectangle on a page of `page` size whose strip takes the top
// `strip` pixels, its x counted from the page's right edge.
QRect pane_rect(const pane_cell& cell, QSize page, int strip, int gap);
// `widget` at `r` whose x is counted from the right edge of a page `width` wide.
void place_from_right(QWidget* widget, int width, const QRect& r);

} // namespace kavon::kit
