#pragma once
// The dashboard screen's own rules, free of widgets: its texts, the fixed
// rows of the production tab, the greeting and the enlarging of a grid.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "kit/report/placed_rules.h"

namespace kavon::viewers::dashboard {

inline const QString dashboard_form = QStringLiteral("hasab_dashbord");
inline const QString dashboard_caption =
    QStringLiteral("داشبورد مديريت مالي -  داشبورد مديريتي متناسب با نياز کاربران طراحي ميگردد");
inline const QString help_text = QStringLiteral("آرزوي روز و روزگار خوبي را برايتان داريم");

// The labels of the six fixed rows of the production summary for a fiscal
// year (the last two carry the two years before it).
QStringList production_summary_labels(int fiscal_year);
// The twelve month names in calendar order.
QStringList month_names();

// The greeting: an empty line, the company, an empty line, today, an empty
// line, the time, an empty line and the fixed attendance line, joined by
// carriage returns.
QString greeting(const QString& company_name, const QString& today, const QString& time);

// Captions the production tab's choices give its grids.
QString product_month_caption(const QString& product);   // the monthly grid
QString product_summary_caption(const QString& product); // the summary grid
QString production_caption(const QString& month, bool today);

using kit::typed_name_passes;

// Top and height of a grid.
using grid_place = kit::sheet_place;

// The grids a double-click enlarges (SSDBGrid1 ...), each by its own test.
const std::vector<std::pair<QString, kit::enlarging>>& enlarging_grids();
// Where a double-click puts grid `name`: enlarged to the frame grid's place
// or back to the place recorded for it. Grids that do not enlarge stay
// where they are.
grid_place toggled_place(const QString& name, grid_place now, grid_place recorded, grid_place frame);

} // namespace kavon::viewers::dashboard
