#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "kit/grid/screen_view.h"

class QMdiArea;
class QTableView;
class QWidget;

namespace kavon {

struct login_state;
class main_toolbar;

// Where the toolbar's commands look: the screen interface of the kit.
using kit::active_screen;
using kit::focused_grid;
using kit::is_report_window;

// The forms the window list offers: caption and name, leaving out the main
// window, the user screen and the login form.
std::vector<std::pair<QString, QString>> window_list_rows(QMdiArea* area);
// Brings the visible form of that name forward; false when it is gone.
bool bring_window_forward(QMdiArea* area, const QString& name);

// The commands of the toolbar that this module carries. The others (print,
// export, chart, search, filter, sort, sum, SMS, e-mail) are attached by the
// modules that bring them.
void install_toolbar_commands(main_toolbar& toolbar, QMdiArea* area, login_state& state);

// The buttons that open a screen, each with the screen it opens. A button
// whose screen is not built yet says so in the status bar, with the text
// and the status tip of an unbuilt menu item.
const std::vector<std::pair<QString, QString>>& toolbar_screens();
// Says in the status bar, from `button`, that its screen is not built yet.
void say_not_built(QWidget* button);

// Command bodies, callable on their own.
void run_designer_command(QMdiArea* area, const login_state& state);
void run_font_command(QMdiArea* area);
void run_save_grid_layout(QMdiArea* area);
void run_clear_grid_layout(QMdiArea* area);
void run_help_command(QMdiArea* area);
// The contract picker writes the picked number into the focused grid's
// column "gharar" or into a contract box; nothing when nothing was picked.
void run_contract_picker(QMdiArea* area);
// Writes a picked number where the picker puts it; false when there was no
// target. Split out so the writing can be checked without the picker.
bool write_picked_contract(QWidget* screen, const QString& number);

// The encryption report of the certificate button, supplied by the server
// features when they are present.
void set_certificate_report(std::function<void()> report);

} // namespace kavon
