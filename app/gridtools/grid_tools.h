#pragma once
#include <QString>
#include <functional>

#include "app/gridtools/search_dialogs.h"

class QMdiArea;

namespace kavon {
struct login_state;
class main_toolbar;
struct chart_choices;
}
namespace kavon::kit {
class data_grid;
}

namespace kavon::gridtools {

// Asks for a phrase in the shared search state; true after OK. The toolbar
// shows `find_string` / `filter_string`; tests answer in its place.
using phrase_asker = std::function<bool(search_dialog::kind)>;
phrase_asker dialog_asker();

// The loops of the search and filter buttons on one grid: the dialog again
// after every phrase until it is closed by anything but OK.
void search_grid(kit::data_grid& grid, const phrase_asker& ask);
void filter_grid(kit::data_grid& grid, const phrase_asker& ask);
// Sort by the chosen column.
void sort_grid_by_choice(kit::data_grid& grid, Qt::SortOrder order);
// The chosen column's total, shown in the column-sum window; the formatted
// total, or "" when no column was chosen.
QString sum_grid(kit::data_grid& grid);

// The chart of a grid: the choices are asked (`ask` returns false for a
// cancel); a window is opened in the document area. False when nothing was
// drawn.
using chart_asker = std::function<bool(const QStringList& captions, const QString& title, chart_choices& out)>;
bool chart_grid(kit::data_grid& grid, const QString& screen_caption, const chart_asker& ask);

// The contact lists of the persons in the focused grid's PERSON_NAME column,
// written to the user's file-transfer folder.
enum class contact_list { sms, mail };
void run_contact_list(QMdiArea* area, login_state& state, contact_list which);

// The toolbar's grid buttons and the row number / row count boxes.
void install_grid_tools(main_toolbar& toolbar, QMdiArea* area, login_state& state);

} // namespace kavon::gridtools
