#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "kit/charts/bar_chart.h"

namespace kavon::kit {
class data_grid;
}
namespace kavon {
struct chart_choices;
}

namespace kavon::gridtools {

// The rows of a grid chart: a category text and a value each.
using chart_data = kit::bar_chart_data;

// The first `choices.row_count` rows the grid shows (all of them for a count
// of 0 or less): the trimmed text of the category column and the number of
// the value column.
chart_data chart_rows(const kit::data_grid& grid, const chart_choices& choices);

// The same data as an .xlsx workbook: the value caption in A2, categories in
// row 1 and values in row 2 from column B on, and a chart sheet with a
// clustered-column chart titled with the chart's title. False when the file
// cannot be written, with the reason in `why` when it is a full disk or one
// of the engine's files.
bool write_chart_workbook(const QString& path, const chart_data& data, QString* why = nullptr);

// The chart in a child window: a clustered-column chart of the values by
// category, and a button that saves the same data as a workbook.
class chart_window : public QWidget {
    Q_OBJECT
public:
    explicit chart_window(chart_data data, QWidget* parent = nullptr);
    const chart_data& data() const { return data_; }

private:
    void save_workbook();
    chart_data data_;
};

} // namespace kavon::gridtools
