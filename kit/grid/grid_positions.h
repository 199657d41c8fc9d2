#pragma once
#include <QObject>
#include <functional>
#include <utility>

class QTableWidget;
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

// The position reports of a grid of typed lines (lines_changed): once
// turned on, each change of the table's current cell or number of rows
// reports the (row, count) that `position` gives, when it differs from the
// last one reported.
class line_position_report {
public:
    using position_fn = std::function<std::pair<int, int>()>;
    // False when it stays as it was.
    bool turn(bool on, QTableWidget* table, position_fn position);
    bool on() const { return on_; }
    // Reports the position when it changed (`force`: even when it did not).
    void moved(bool force = false);
    // While held (a grid refilling itself) nothing is reported.
    void hold(bool on) { held_ = on; }

private:
    QTableWidget* table_ = nullptr;
    position_fn position_;
    bool on_ = false;
    bool following_ = false;
    bool held_ = false;
    int row_ = -2;
    int count_ = -1;
};

} // namespace kavon::kit
