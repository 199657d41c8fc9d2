#pragma once
// Typing into a shown grid's cells, for the views whose lines the user
// types into (the owner works out what a typed cell means): a key pressed
// on a cell starts its edit, each cell the user changed is said, never one
// the owner fills meanwhile, and so is the focus leaving the grid.
#include <QString>
#include <functional>

class QTableWidget;
class QWidget;

namespace kavon::kit {

// A key pressed on a cell of `grid` starts its edit; `typed` follows each
// change of a cell but those made while `*filling` holds.
void take_typing(QTableWidget* grid, const bool* filling, std::function<void(int row, int column, const QString& text)> typed);

// `left` follows each time the focus leaves `widget` for a widget outside
// it (none: the window lost it), not for one of its own (a cell's editor).
void on_focus_leaving(QWidget* widget, std::function<void()> left);

} // namespace kavon::kit
