#pragma once
#include "kit/charts/bar_chart.h"

namespace kavon::kit {

// The bar chart drawn with Qt Charts, as the chart plugin hands it out
// (chart_plugin.cpp) or as a test linking this code registers it.
class bar_chart_drawing : public chart_drawing {
public:
    QWidget* bar_chart(const bar_chart_data& data, QWidget* parent) override;
};

} // namespace kavon::kit
