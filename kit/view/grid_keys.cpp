/*
 * Handles the key presses of a table before the table does, as a grid_keys value declares. The
 * filter returns true to swallow a key and false to let the table have it. It is a child of the
 * grid and lives as long as the grid does.
 */
#include "kit/view/grid_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>
#include <algorithm>

#include "services/ui/key_filters.h"

namespace kavon::kit {

namespace {

class grid_key_filter : public QObject {
public:
    grid_key_filter(QTableWidget* grid, grid_keys keys) : QObject(grid), grid_(grid), keys_(std::move(keys)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != grid_ || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const auto& numbers = keys_.number_columns;
        const bool in_number = std::find(numbers.begin(), numbers.end(), grid_->currentColumn()) != numbers.end();
        if (keys_.enter_moves_on && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (in_number) {
                QApplication::beep();
                return true;
            }
            // The Tab press comes back through this filter, matches no branch because it carries
            // no text, and so reaches the table's own handling.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(grid_, &tab);
            return true;
        }
        if (keys_.delete_removes && key->key() == Qt::Key_Delete && grid_->currentRow() >= 0) {
            // The row number is kept because removing the row can move the current cell. The flag
            // is up only around removeRow, not while `removing` runs, and what it points to must
            // outlive the grid.
            const int row = grid_->currentRow();
            if (keys_.removing)
                keys_.removing(row);
            if (keys_.filling)
                *keys_.filling = true;
            grid_->removeRow(row);
            if (keys_.filling)
                *keys_.filling = false;
            return true;
        }
        // Only printable text is judged, so arrows and control keys pass.
        if (in_number && !key->text().isEmpty() && key->text().at(0).isPrint() && !is_number_char(key->text().at(0), false)) {
            QApplication::beep();
            return true;
        }
        return false;
    }

private:
    QTableWidget* grid_;
    grid_keys keys_;
};

} // namespace

void take_keys(QTableWidget* grid, grid_keys keys)
{
    grid->installEventFilter(new grid_key_filter(grid, std::move(keys)));
}

} // namespace kavon::kit
