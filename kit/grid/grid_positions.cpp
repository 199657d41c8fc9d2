#include "kit/grid/grid_positions.h"

#include <QTableWidget>

namespace kavon::kit {

grid_positions& grid_positions::instance()
{
    static grid_positions hub;
    return hub;
}

bool line_position_report::turn(bool on, QTableWidget* table, position_fn position)
{
    if (on_ == on)
        return false;
    on_ = on;
    if (!on)
        return true;
    table_ = table;
    position_ = std::move(position);
    if (!following_) {
        following_ = true;
        const auto moved = [this] { this->moved(); };
        QObject::connect(table, &QTableWidget::currentCellChanged, table, moved);
        QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, table, moved);
        QObject::connect(table->model(), &QAbstractItemModel::rowsRemoved, table, moved);
    }
    row_ = -2;
    moved();
    return true;
}

void line_position_report::moved(bool force)
{
    if (!on_ || held_ || !table_)
        return;
    // A grid on a page not in view (another tab) leaves the boxes to the
    // list the user sees; it reports once it is shown and moved or focused.
    for (const QWidget* w = table_->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (w->isHidden())
            return;
    const auto [row, count] = position_();
    if (!force && row == row_ && count == count_)
        return;
    row_ = row;
    count_ = count;
    emit grid_positions::instance().lines_changed(table_, row, count);
}

} // namespace kavon::kit
