#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "services/reports/register_layout.h"

class QTableView;
class QWidget;

namespace kavon {
class report_preview;
struct print_form_def;
struct report_context;
}

namespace kavon::kit {

class data_grid;
class screen_view;

// A screen's print form over the rows of its grid: a copy of the rows the
// grid shows, in the user's sort and filter, all of them fetched.
report_preview* show_grid_print_form(const print_form_def& def, const report_context& context, data_grid& grid,
                                     const std::vector<std::pair<QString, QString>>& texts = {});

// Registers a print form made over what the print button reads of the
// screen in front (its grids, boxes and caption by object name).
using view_print_maker = std::function<QWidget*(const screen_view& screen, const report_context& context)>;
void add_view_print(const QString& form, view_print_maker maker);

// A screen outside the dispatch table that prints the rows of one of its
// grids as a register: the grid's visible columns in the order the user
// sees them, its rows in the user's sort and filter.
struct grid_print {
    QString screen;   // form name
    QString grid;     // "SSDBGrid2"
    QString form;     // print form name, ending in "_REP"
};
void add_grid_print(const grid_print& print);
// The register a grid prints: its visible columns in their visual order,
// each as wide as in the grid and at least as wide as its widest value on
// paper; columns wider than the page leaves give up their excess, widest
// first, and a value wider than its column runs onto more lines.
register_outline grid_register(QTableView& grid, const QString& caption);
// The print form of a grid: a register of its visible columns under the
// screen's caption (the part before " & ").
QWidget* show_grid_register(QTableView& grid, const QString& form, const QString& caption,
                            const report_context& context);

} // namespace kavon::kit
