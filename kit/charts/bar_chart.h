#pragma once
// A bar chart of values by category, for the screens that draw one. The
// drawing is Qt Charts' and lives in the chart plugin (kit/charts/plugin),
// loaded when a screen first draws a chart; the program starts without the
// chart libraries.
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <vector>

class QWidget;

namespace kavon::kit {

// The rows of a chart: a category text and a value each.
struct bar_chart_data {
    QString title;
    QString category_caption;
    QString value_caption;
    QStringList categories;
    std::vector<double> values;
};

// What the chart plugin does: a clustered-column chart of the values by
// category, titled, the categories along the bottom and the legend below.
class chart_drawing {
public:
    virtual ~chart_drawing() = default;
    virtual QWidget* bar_chart(const bar_chart_data& data, QWidget* parent) = 0;
};

// The chart view of `data`, a child of `parent`; nullptr when the plugin
// cannot be loaded (the reason in `why`).
QWidget* bar_chart_view(const bar_chart_data& data, QWidget* parent, QString* why = nullptr);

// The drawing linked into this process (a test that links the plugin's
// code), used instead of loading the plugin.
void set_linked_chart_drawing(chart_drawing* drawing);

} // namespace kavon::kit

#define KAVON_CHART_DRAWING_IID "kavon.kit.chart_drawing/1"
Q_DECLARE_INTERFACE(kavon::kit::chart_drawing, KAVON_CHART_DRAWING_IID)
