#pragma once
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace kavon::kit {

// A grid of typed lines that no data source is bound to: the screen fills
// it row by row and reads it back row by row. One empty row always stands
// last for the next line; Delete removes the selected rows without a
// question. A column may offer a drop-down whose entries are read each time
// it opens; a chosen entry may fill other cells of the row.
class line_grid : public QTableWidget {
    Q_OBJECT
public:
    struct column {
        QString field;     // the column's name
        QString caption;
        int longest = 0;   // longest entry (0: no limit)
        std::function<QStringList()> choices;   // drop-down entries; empty: typed only
        bool read_only = false;
    };

    line_grid(const QString& name, std::vector<column> columns, QWidget* parent = nullptr);

    // Every row but the trailing empty one, cells as shown.
    std::vector<QStringList> lines() const;
    void set_lines(const std::vector<QStringList>& lines);
    void clear_lines() { set_lines({}); }
    QString cell(int row, int column) const;
    void set_cell(int row, int column, const QString& text);
    int column_of(const QString& field) const;
    // Typed or deleted since the last set_lines.
    bool changed() const { return changed_; }
    void set_changed(bool on) { changed_ = on; }
    // Called after a cell was typed or picked (row, column).
    std::function<void(int, int)> cell_edited;
    // Asked before a typed or picked text goes into a cell (row, column,
    // text it may rewrite); false keeps the cell as it was.
    std::function<bool(int, int, QString&)> accept_cell;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keep_empty_last();
    std::vector<column> columns_;
    bool filling_ = false;
    bool changed_ = false;
};

} // namespace kavon::kit
