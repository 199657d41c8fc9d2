#pragma once
// A grid shaped to its window: one column takes the width the others leave,
// so the columns fill the grid from edge to edge, and rows grow to show
// their long texts whole, wrapped, rather than cut short with "...".
#include <vector>

class QTableView;

namespace kavon::kit {

// Column `column` takes, whenever the grid or another column changes
// width, the room the other shown columns leave: widened on a wide grid,
// and on a narrow one narrowed down to `least` pixels so that the last
// column is not cut at the grid's edge; once the user (or a saved layout)
// sizes that column, it keeps the width given. A negative `least` keeps the
// column at least as wide as it is now (or as the user makes it) and goes
// on filling. While the column is hidden, and once the user sized it, the
// grid's last column stretches as it did before.
void fill_width_with(QTableView* grid, int column, int least = -1);

// A row whose text in one of `columns` is wider than its column is as tall
// as its texts need, wrapped at their columns' widths; every other row
// keeps the grid's usual height. Again whenever rows are filled, a text
// changes or a column's width changes; only the rows that need it are
// measured whole, so a long list stays quick.
void fit_rows_to_text(QTableView* grid, std::vector<int> columns);

} // namespace kavon::kit
