#pragma once

class QWidget;

namespace kavon::secretariat {

// When the notebook tab is chosen: the calendar's first cell, row by row,
// whose number is today's day of the month becomes current (its note is
// loaded) and the calendar takes the focus, whatever month it shows.
// `notebook_page` is a page made by `make_notebook_page`; any other widget
// is left alone.
void focus_today(QWidget* notebook_page);

} // namespace kavon::secretariat
