#pragma once
// A report computed only when asked: by its calculate button, by a change
// of row in one of its lists (or a click on a list of one row), or by
// entering a tab. Each computation reads the boxes as they stand, hands
// them to the declared computation (headless, tested against the database)
// and shows the rows and totals it gives; the inputs it ran with are kept
// per grid, and a print's header echoes them, whatever the boxes show by
// then. A change of a box computes nothing.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/query_model.h"
#include "kit/report/report_screen.h"

class QLabel;
class QTabWidget;

namespace kavon {
struct login_state;
struct print_form_def;
struct report_context;
struct report_layout;
namespace store {
struct login;
}
}

namespace kavon::kit {

class data_grid;
class report_memory_rows;
class report_shown_rows;
class report_totals_bar;
class search_panel;

// The boxes' texts by name as a computation reads them: dates as typed,
// drop-downs trimmed, a party box's chosen code under its name + "_code";
// the current row of the grid a computation follows, by column name; the
// session's fiscal year under "current_fiscal_year".
using report_inputs = QVariantMap;

// A total under a grid column: the computation's value for `box` as
// "###,###" (0 blank); "0" while the grid lists nothing.
struct computed_total {
    QString box;
    QString column;
    // Drawn red below 0 and blue above; a total of 0 keeps the last colour.
    bool sign_colours = false;
};

// A grid the computations fill, on a page of `SSTab1` (-1: beside the
// lists, under the boxes).
struct computed_grid {
    QString grid;
    std::vector<report_column> columns;
    std::vector<computed_total> totals{};
    QString red_when_negative{};
    int page = -1;
    // The totals stand blank until a computation first fills the grid;
    // false: "0" from the start.
    bool totals_blank_at_first = false;
};

// A list read once when the screen opens, on a page of `SSTab1` (-1: beside
// the grids); a change of its row (or a click on its only row) runs the
// trigger that follows it.
struct computed_list {
    QString grid;
    std::vector<report_column> columns;
    int page = -1;
    std::function<std::vector<QVariantList>(const store::login& who)> rows;
    // Given to the computation under "list_label" (the print header's label
    // of the place).
    QString label{};
};

// A grid's rows read a page at a time as the grid shows them, so a list of
// a million rows shows its first page at once and the screen keeps only
// the pages read: the query, ordered on a key that makes its order total
// (its order's columns among its selected ones), read along that order;
// the columns it cannot select are filled a page at a time by `fill`, in
// the order of `computed`. The grid's columns are found among the query's
// selected columns and the computed ones by name; texts show trimmed.
struct computed_pages {
    std::optional<store::declared_query> query;
    QStringList computed{};
    store::query_model::page_fill fill{};
};

// What a computation shows: the rows of each grid it fills (each in the
// order of the grid's columns, or read a page at a time) and its totals by
// box, which are the computation's over every row.
struct computed_rows {
    std::map<QString, std::vector<QVariantList>> rows;
    std::map<QString, computed_pages> pages{};
    QVariantMap totals;
};

struct computed_trigger {
    enum class kind { calculate, list_row, tab_entered };
    kind when = kind::calculate;
    // list_row: the list; tab_entered: the grid whose current row the
    // computation takes (empty: none), which must have rows.
    QString follows{};
    int page = -1;   // tab_entered: the page
    // The grids emptied when `follows` has no row.
    QStringList fills{};
    std::function<computed_rows(const store::login& who, const report_inputs& inputs)> compute;
};

// A header echo of a print: the input `input` the printed rows were
// computed with (or `blank` when it is blank).
struct computed_echo {
    QString field;
    QString label;
    QString input;
    QString blank{};
};

struct computed_print {
    QString grid;
    QString form;
    QString title_key;
    QString title;
    std::vector<computed_echo> echoes;
    // The printed columns (empty: the grid's shown ones); a column's
    // `total` gives its page and running totals.
    std::vector<report_column> columns{};
    // The layout in place of the standard register's (a header of its
    // own), given the standard one.
    std::function<void(report_layout& layout)> adjust{};
};

struct computed_report_decl {
    QString form_name;
    QString caption;
    std::vector<filter_decl> inputs;
    QStringList pages{};   // the captions of `SSTab1`'s pages
    std::vector<computed_list> lists{};
    std::vector<computed_grid> grids;
    std::vector<computed_trigger> triggers;
    // The boxes' texts as the screen opens (a box not named keeps its own).
    std::function<std::map<QString, QString>(const store::login& who)> opening{};
    // The first row of the list showing is computed as the screen opens.
    bool first_list_row_at_opening = true;
    // `m_sanad` opens `card_form` at the `card_key` of `card_grid`'s current
    // row under `card_right`; without a form there is no button.
    QString card_form{};
    QString card_right{};
    QString card_key{};
    QString card_grid{};
    QString card_caption{};
    std::vector<computed_print> prints{};
    // The designed size, in twips, that the opening enlarges by the zoom.
    int width = 12000;
    int height = 8000;
};

class computed_report_screen : public QWidget {
    Q_OBJECT
public:
    computed_report_screen(const computed_report_decl& decl, login_state& state, QWidget* parent = nullptr);

    const computed_report_decl& declaration() const { return decl_; }
    search_panel* panel() const { return panel_; }
    QTabWidget* tabs() const { return tabs_; }
    data_grid* named_grid(const QString& name) const;
    report_totals_bar* totals_bar(const QString& grid) const;
    QString total_text(const QString& box) const;
    QLabel* total_label(const QString& box) const;

    // The boxes as they stand.
    report_inputs inputs() const;
    // Puts a text in a box as the person would type or pick it.
    void set_input(const QString& box, const QString& text);
    // The inputs the grid's rows were computed with (empty before).
    report_inputs used_inputs(const QString& grid) const;
    // Runs a trigger as its event does; false when a box was refused or
    // the computation failed (reported).
    bool run(const computed_trigger& trigger);
    bool calculate();
    // The values of a grid's current row by column name.
    QVariantMap current_row_of(const QString& grid) const;
    // The grid's rows as shown (sort and filter), each by column name.
    std::vector<QVariantMap> shown_rows(const QString& grid) const;
    bool open_card();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Each list as wide as its columns, then each grid's totals fitted.
    void fit_to_columns();
    bool fitted_ = false;
    struct grid_view {
        data_grid* grid = nullptr;
        report_memory_rows* rows = nullptr;
        report_shown_rows* shown = nullptr;
        report_totals_bar* totals = nullptr;
        const std::vector<report_column>* columns = nullptr;
        // The rows read a page at a time, while the grid shows them.
        std::shared_ptr<store::query_model> paged;
        report_inputs used;
    };
    void build();
    void open();
    QWidget* place_of(int page, QWidget* fallback);
    const grid_view* view_of(const QString& grid) const;
    void show_rows(grid_view& view, std::vector<QVariantList> rows);
    void show_pages(grid_view& view, computed_pages pages);
    void select_first(grid_view& view);
    QVariantMap values_of(const grid_view& view, int source_row) const;
    void tab_entered(int page);

    const computed_report_decl& decl_;
    login_state& state_;
    search_panel* panel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::map<QString, grid_view> views_;
    std::map<QString, QVariant> last_totals_;
    bool filling_ = false;
};

// The print of a grid of the screen, its header echoing the inputs the rows
// were computed with; null (nothing shown) while the grid lists nothing.
QWidget* show_computed_print(const computed_report_screen& screen, const report_context& context,
                             const computed_print& print);
// The print form of a print, without a screen (the layout and its columns).
print_form_def computed_print_def(const computed_print& print, const std::vector<report_column>& grid_columns);

// Registers the screen under its form name as a child window of the main
// window, and its prints.
void register_computed_report(const computed_report_decl& decl);
// Every declaration registered so far, in the order registered.
const std::vector<const computed_report_decl*>& registered_computed_reports();

} // namespace kavon::kit
