#pragma once
#include <QObject>

class QWidget;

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
    // The same for a grid of typed lines (line_grid) that reports it; `count`
    // leaves out the empty row that stands last for the next line. A file
    // grid (file_grid) that reports counts its empty rows too.
    void lines_changed(QWidget* grid, int row, int count);
};

} // namespace kavon::kit
