#pragma once
// The dashboard screen's own rules, free of widgets: its texts, the fixed
// rows of the production tab, the greeting, the enlarging of a grid and the
// check of a typed name.
#include <QString>
#include <QStringList>

namespace kavon::viewers::dashboard {

inline const QString dashboard_form = QStringLiteral("hasab_dashbord");
inline const QString dashboard_caption =
    QStringLiteral("داشبورد مديريت مالي -  داشبورد مديريتي متناسب با نياز کاربران طراحي ميگردد");
inline const QString help_text = QStringLiteral("آرزوي روز و روزگار خوبي را برايتان داريم");

// The tab tips, in tab order.
const QStringList& tab_tips();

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

// A typed name passes when it is empty after trimming or the trimmed name
// of the entry the box points at.
bool typed_name_passes(const QString& typed, const QString& pointed_name);

// Top and height of a grid.
struct grid_place {
    int top = 0;
    int height = 0;
    bool operator==(const grid_place&) const = default;
};

// Where a double-click puts grid `name` (SSDBGrid1 ...): enlarged to the
// frame grid's place or back to the place recorded for it, each grid by its
// own test. Grids that do not enlarge stay where they are.
grid_place toggled_place(const QString& name, grid_place now, grid_place recorded, grid_place frame);
// The grids a double-click enlarges.
const QStringList& enlarging_grids();

} // namespace kavon::viewers::dashboard
