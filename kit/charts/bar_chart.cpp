/*
 * Finds the object that draws charts through the plugin lookup and passes the data on to it, so no
 * chart library is named here.
 */
#include "kit/charts/bar_chart.h"

#include "kit/plugins.h"

namespace kavon::kit {

void set_linked_chart_drawing(chart_drawing* drawing) { linked_plugin_object<chart_drawing>() = drawing; }

QWidget* bar_chart_view(const bar_chart_data& data, QWidget* parent, QString* why)
{
    chart_drawing* drawing = plugin_interface<chart_drawing>(QStringLiteral("chart"), why);
    if (!drawing)
        return nullptr;
    return drawing->bar_chart(data, parent);
}

} // namespace kavon::kit
