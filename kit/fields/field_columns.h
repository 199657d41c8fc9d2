#pragma once

class QWidget;

namespace kavon::kit {

// Lays the rows a page's declared fields were built into (one caption and
// box per row) out again in `columns` side-by-side columns, for a page
// with many short fields.
void spread_in_columns(QWidget* page, int columns);

} // namespace kavon::kit
