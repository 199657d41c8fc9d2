#pragma once
#include <QObject>

namespace kavon::kit {

class data_grid;

// Every data grid's position reports, in one place: the main window listens
// here for the row number and row count boxes of its toolbar.
class grid_positions : public QObject {
    Q_OBJECT
public:
    static grid_positions& instance();

signals:
    // `row` counts from 0 (-1 without a current row).
    void changed(kavon::kit::data_grid* grid, int row, int count);
};

} // namespace kavon::kit
