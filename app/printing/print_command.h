#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/printing/print_dispatch.h"
#include "services/reports/register_layout.h"

class QMdiArea;
class QTableView;
class QWidget;

namespace kavon {
struct login_state;
class main_toolbar;
struct report_context;
}
namespace kavon::kit {
class screen_view;
}

namespace kavon::printing {

// Makes and shows one print form for the screen in front; returns the
// report window, or nullptr when the form printed nothing.
using print_form_maker = std::function<QWidget*(const kit::screen_view& screen, const report_context& context)>;

// The print forms that exist, by name (case ignored). Each module registers
// the forms of its screens; a form the dispatch table names that nobody has
// registered yet is reported to the user instead of printed.
class print_form_registry {
public:
    static print_form_registry& instance();
    void add(const QString& form, print_form_maker maker);
    void remove(const QString& form);
    bool contains(const QString& form) const;
    QWidget* show(const QString& form, const kit::screen_view& screen, const report_context& context) const;

private:
    QHash<QString, print_form_maker> makers_;
};

// A screen of this program outside the dispatch table that prints the rows
// of one of its grids as a register: the grid's visible columns in the order
// the user sees them, its rows in the user's sort and filter.
struct grid_print {
    QString screen;   // form name
    QString grid;     // "SSDBGrid2"
    QString form;     // print form name, ending in "_REP"
};
void add_grid_print(const grid_print& print);
// The register a grid prints: its visible columns in their visual order,
// each as wide as in the grid and at least as wide as its widest value on
// paper; columns wider than the page leaves give up their excess, widest
// first.
register_outline grid_register(QTableView& grid, const QString& caption);
// The print form of a grid: a register of its visible columns under the
// screen's caption (the part before " & ").
QWidget* show_grid_register(QTableView& grid, const QString& form, const QString& caption,
                            const report_context& context);

// What the print button reads of a screen, over the screen interface.
class screen_view_state : public screen_state {
public:
    explicit screen_view_state(const kit::screen_view& view) : view_(view) {}
    QString name() const override;
    int grid_rows(const QString& grid) const override;
    QString focused_control() const override;
    int tab() const override;
    int box_value(const QString& box) const override;
    QString combo_text(const QString& combo) const override;

private:
    const kit::screen_view& view_;
};

// What one press did.
struct press_result {
    bool titles_opened = false;   // the company had no report titles
    QStringList shown;            // print forms shown, in order
    QStringList not_built;        // print forms chosen but not yet available
};

// The notice for a screen whose print form is not available yet.
extern const QString print_form_not_built;

// One press of the print button on `screen` (the main window's active
// child window, or nullptr): the titles check, the print time from the
// server, the dispatch table's choice, then each chosen print form.
press_result print_active_form(QWidget* screen, const login_state& state, const dispatch_dialogs& dialogs);

// The screen's description box (`comment`) and the text of a box, as the
// print forms that carry the description read it.
QWidget* comment_box(QWidget* screen);
QString text_of(QWidget* box);

// The dialogs a press opens on the screen: the comment dialogs, the asset
// label style and the yes/no question.
dispatch_dialogs screen_dialogs(QWidget* screen);

// Registers the print forms of this program's screens and attaches the
// print button.
void register_print_forms();
void install_print_command(main_toolbar& toolbar, QMdiArea* area, login_state& state);

} // namespace kavon::printing
