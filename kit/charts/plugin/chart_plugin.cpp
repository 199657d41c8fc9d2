// The chart plugin: the bar chart, loaded by the program when a screen
// first draws a chart (kit/charts/bar_chart.cpp).
#include <QObject>

#include "kit/charts/plugin/bar_chart_drawing.h"

namespace kavon::kit {

class chart_plugin : public QObject, public bar_chart_drawing {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KAVON_CHART_DRAWING_IID)
    Q_INTERFACES(kavon::kit::chart_drawing)
};

} // namespace kavon::kit

#include "chart_plugin.moc"
