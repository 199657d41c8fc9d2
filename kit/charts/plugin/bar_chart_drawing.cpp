/*
 * Builds the chart's set, series and two axes, then wraps them in a view owned by `parent`. Values
 * and categories are matched by position: values[0] stands over categories[0]. The view takes over
 * the chart, and the chart takes over its series and axes, so deleting the view frees them.
 */
#include "kit/charts/plugin/bar_chart_drawing.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include "kit/plugins.h"

namespace kavon::kit {

QWidget* bar_chart_drawing::bar_chart(const bar_chart_data& data, QWidget* parent)
{
    auto* set = new QBarSet(data.value_caption);
    for (double v : data.values)
        *set << v;
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(data.title);
    auto* categories = new QBarCategoryAxis;
    categories->append(data.categories);
    categories->setTitleText(data.category_caption);
    chart->addAxis(categories, Qt::AlignBottom);
    // An axis can be attached only after both it and the series were added to the chart.
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Linked into a test, this code stands in for the plugin.
KAVON_LINKED_PLUGIN_OBJECT(bar_chart_drawing, set_linked_chart_drawing)

} // namespace kavon::kit
