#include "kit/charts/bar_chart.h"

#include "kit/plugins.h"

namespace kavon::kit {

namespace {
chart_drawing*& linked_drawing()
{
    static chart_drawing* drawing = nullptr;
    return drawing;
}
} // namespace

void set_linked_chart_drawing(chart_drawing* drawing) { linked_drawing() = drawing; }

QWidget* bar_chart_view(const bar_chart_data& data, QWidget* parent, QString* why)
{
    chart_drawing* drawing = plugin_interface(linked_drawing(), QStringLiteral("chart"), why);
    if (!drawing)
        return nullptr;
    return drawing->bar_chart(data, parent);
}

} // namespace kavon::kit
