#pragma once
#include <QHash>
#include <QIdentityProxyModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/declared_query.h"
#include "kit/report/report_frame.h"
#include "kit/search/search_panel.h"
#include "kit/view/pane_cell.h"

class QLabel;
class QStandardItemModel;
class QTabWidget;
class QVBoxLayout;

namespace kavon {
struct login_state;
namespace store {
struct login;
class query_model;
}
}

namespace kavon::kit {

class data_grid;
class report_memory_rows;

// One column of a report grid: the row's value of `name` (a column of the
// query, of a look-up, a figure or a derived column) shown as `shows`.
struct report_column {
    QString name;
    QString caption;
    report_shows shows = report_shows::text;
    int twips = 0;
    bool hidden = false;
    // Printed with page and running totals; unset: amounts are, others not.
    std::optional<bool> total{};
};

// Columns read for a page from the current year beside the query's own
// (a party's name): one list per page row, in the order of `names`.
struct report_lookup {
    QStringList names;
    std::function<std::vector<QVariantList>(connection& current, short company, const routines::record_set& page)>
        read;
};

// What a run asks for, as the boxes stand.
struct report_request {
    QString from, to;      // as typed; the empty mask: no bound
    QString situation;     // trimmed; empty: every situation
    std::vector<search_condition> extra;   // the declaration's further filters
};

// Columns of a page worked out over the current and every year under the
// boxes of the run (a party's sums over its documents of the period): one
// list per page row, in the order of `names`.
struct report_run_fill {
    QStringList names;
    std::function<std::vector<QVariantList>(connection& current, report_years& years, short company,
                                            const report_request& run, const routines::record_set& page)>
        read;
};

// A grid filled for the main grid's current row, on a tab of its own;
// details declared one after another under the same tab caption stand side
// by side on one tab.
struct report_detail {
    QString grid;          // "SSDBGrid2" ...
    QString tab;
    std::vector<report_column> columns;
    // The rows of the current main row (its values by name), each in the
    // order of `columns`.
    std::function<std::vector<QVariantList>(connection& current, report_years& years, short company,
                                            const QVariantMap& row)>
        rows;
    // The grid whose current row it follows: empty (or the main grid's
    // name) for the main grid, else a detail grid, whose refills and row
    // changes refill it too.
    QString follows{};
    // In place of `rows`: the rows read under the boxes of the last run too.
    std::function<std::vector<QVariantList>(connection& current, report_years& years, short company,
                                            const QVariantMap& row, const report_request& run)>
        run_rows{};
    // Filled each time its tab is entered while the main grid has rows, for
    // the main grid's row of that moment; a row change leaves it as it was.
    bool on_entering_tab = false;
    // `run_rows` reads the boxes as they stand at each fill, not as the last
    // run left them: a filter changed applies from the next change of row.
    bool boxes_now = false;
    // A label `box` under the grid: the sum of `column` over its rows
    // "###,###", `none` when it is 0 or the grid lists nothing.
    struct sum {
        QString box, caption, column, none;
    };
    std::optional<sum> total{};
};

// A total under the main grid: the sum of a column over every row the run
// lists (not only the pages read), shown in the label `box` as "###,###".
struct report_total {
    QString box;           // "sum_money" ...
    QString caption;
    QString column;
    QString none{};        // the label's text when a run lists nothing
    // The sum as one aggregate statement over the run's rows; unset: the
    // rows are read once and `column` added up as the grid would show it.
    std::function<qint64(const store::login& who, const report_request& request)> aggregate{};
};

// A print form of one of the screen's grids: its rows in the grid's sort
// and filter under " گزارش " and the title of `title_key`, the report's
// columns as the grid declares them (amounts totalled per page and so far),
// and the header echoing the period or the current row.
struct report_print {
    QString grid;          // "SSDBGrid1" ...
    QString form;          // the print form, also its layout file's name
    QString title_key;     // the report key the title is read by
    QString title;         // the built-in title
    bool echo_dates = true;   // `mDATE1`/`mDATE2`; else `mGHARAR`/`mPERSON`
    QString first_label, second_label;   // the echoes' captions
    QString subtitle{};                  // a line under the title (empty: none)
    // The grid whose rows offer the print (empty: the printed grid); while
    // the printed grid lists nothing the form prints its header alone.
    QString offered_by{};
    // The header texts when they are others than the two above: each field
    // after its label, read from a grid's current row by column name or,
    // without a grid, the text of the filter box named by `column` (a date
    // box of the filters, else a list the screen adds of its own).
    struct echo {
        QString field;     // "mPERSON" ...
        QString label;
        QString grid;      // "SSDBGrid1" ...; empty: a filter box
        QString column;    // "person" ...; or the box "mdate1"
    };
    std::vector<echo> echoes{};
    // The printed columns when they differ from the grid's (empty: the
    // grid's shown columns); each is read from the grid's rows by name.
    std::vector<report_column> columns{};
    bool restyle = true;                 // false: the layout keeps its own fonts and sizes
    // false: the form skips the standard set-up (skip_standard_setup).
    bool standard_setup = true;
    QString layout_file{};               // the layout file's own name when it differs from `form`
    QString tag{};                       // the preview window's caption (empty: the title's text)
    // The declared table whose columns the printed rows show, each column
    // laid out for the widest value its type holds (empty: none).
    QString table{};
};

// A tab of a screen without a main query: its caption, tip and picture.
struct report_page {
    QString caption;
    QString tip;
    int picture = -1;      // a QStyle::StandardPixmap; -1: none
    // false: the sheets on it stand one under another; true: the screen
    // places them itself.
    bool placed = false;
};

// A grid of a screen without a main query, under its caption on a page:
// each run gives it its rows (report_screen::set_sheet_rows), shown through
// its columns.
struct report_sheet {
    QString grid;          // "SSDBGrid1" ...
    int page = 0;          // of report_decl::pages
    QString caption;
    std::vector<report_column> columns;
    // Rows whose column of this name holds an even number are shaded
    // (report_shown_rows::set_shade_even); empty: none.
    QString shade_even{};
    // Whether the grid shows its row in the main window's row boxes.
    bool reports_position = false;
    // On a page the screen places (report_page::placed): where the sheet
    // stands below the page's strip (report_screen::place_sheets).
    pane_cell place{};
};

// A computed report screen, declared once per report: its filters, the
// main query and its figures over every year, display rules, detail grids
// and the drill buttons. The screen is the same for every report.
struct report_decl {
    QString form_name;
    QString caption;
    QString date_label = QStringLiteral("از تاريخ");
    bool situations = true;             // `msituation`
    std::vector<filter_decl> filters;   // further filters after the date pair and situations
    // The report's settings table, where `date_report` is read; empty: none
    // (rule 0).
    QString setup_table{};
    // The opening period's rule when the report does not read `date_report`
    // (1: from the first date of the register); unset: the setting decides.
    std::optional<int> period_rule{};
    // The first and last dates of the register (nullopt: none).
    std::function<std::optional<date_span>(connection& current, short company)> span;
    bool run_at_opening = true;
    bool read_years = true;             // the fiscal-year grid
    // The years listed; unset: the server's year databases.
    std::function<QStringList(login_state& state)> year_list;
    // The main rows, ordered; their first selected column is the key.
    std::function<store::declared_query(const store::login& who, const report_request& request)> rows;
    std::vector<report_column> columns;
    std::vector<report_lookup> lookups;
    std::vector<report_run_fill> run_fills{};   // after the look-ups, before the figures
    std::vector<report_figure> figures;
    std::vector<report_derived> derived;
    QString red_when_negative;          // the row is drawn red when this column is below 0
    std::vector<report_detail> details;
    // The document button `m_sanad` opens the report's own screen
    // `row_form` at the row's `row_form_key` under `row_form_right`;
    // without a form it opens nothing.
    QString row_form{};
    QString row_form_right{};
    QString row_form_key = QStringLiteral("serial");
    // The party button `mperson` opens the party of the row's `person` in
    // the screen `party_screen_of` gives for its `no_person` (none: nothing).
    bool party_button = true;
    std::function<std::optional<kit::party_screen>(const QVariant& no_person)> party_screen_of{};
    QString party_caption = QStringLiteral("اشخاص حقيقي");
    std::vector<report_print> prints;
    int page_size = 200;
    std::vector<report_total> totals{};   // labels under the main grid, summed by each run
    // The rows are listed by their first column, a key of one row each;
    // false: rows without such a key (a document's schedule) are read a
    // page at a time in the query's order.
    bool listed_by_key = true;
    QString year_grid = QStringLiteral("SSDBGrid3");   // the fiscal-year grid's name
    QString main_grid = QStringLiteral("SSDBGrid1");   // the main grid's name
    // A list of "همه" and the letters narrowing the main rows to those whose
    // `letter_column` holds the chosen letter (empty: no list). Choosing
    // reads the rows again, not their computed columns when they are kept;
    // each run starts from "همه".
    QString letter_column{};
    QString letter_grid = QStringLiteral("SSDBGrid3");
    // The computed columns of a main row kept by its first column for the
    // screen's life, read again only by "محاسبه".
    bool keep_computed = false;
    // The grid whose current row `m_sanad` opens; empty: the main grid.
    QString row_form_grid{};
    // The main grid (with its totals) on the first tab of `SSTab1` under
    // this caption; empty: above the tabs.
    QString main_tab{};
    // false: no filters, no year list and none of the buttons.
    bool filter_row = true;
    // Without `rows` the screen has no main grid: its pages of `SSTab1`
    // hold the sheets, which each run reads and fills (run_sheets), under
    // the filter row when it has one; `m_sanad` opens the row of the sheet
    // `row_form_grid` names.
    std::vector<report_page> pages{};
    std::vector<report_sheet> sheets{};
    // The height the detail tabs take under the main grid, against its 3.
    int details_share = 2;
};

// A report grid's rows as shown: the declared columns in order, each
// value's text by its kind, the whole row red when the declared column is
// below 0. The values themselves (Qt::EditRole) pass through for sorting.
class report_shown_rows : public QIdentityProxyModel {
    Q_OBJECT
public:
    report_shown_rows(const std::vector<report_column>& columns, QString red_when_negative, QObject* parent = nullptr);
    void setSourceModel(QAbstractItemModel* source) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The source's value of a named column in a source row.
    QVariant named(int source_row, const QString& name) const;
    // Rows whose `column` holds an even whole number drawn on a light
    // shade, so that the lines of one document share it and the next
    // document's stand apart (empty: none shaded).
    void set_shade_even(const QString& column);

private:
    int source_column(const QString& name) const;
    void map_columns();

    const std::vector<report_column>& columns_;
    QString red_;
    std::vector<int> map_;   // declared column -> source column (-1 none)
    int red_column_ = -1;
    QString shade_;
    int shade_column_ = -1;
};

// The report screen: the filter row (`mdate1`, `mdate2` with the copy
// button `SSCommand1`, `msituation`, further filters), the fiscal-year grid
// `SSDBGrid3`, the main grid `SSDBGrid1` read a page at a time with its
// figures, the detail grids on the tabs of `SSTab1`, and the buttons
// `m_calc`, `m_sanad` and `mperson`; or, declared without filters and a
// main query, only the pages of `SSTab1` with their sheets.
class report_screen : public QWidget {
    Q_OBJECT
public:
    report_screen(const report_decl& decl, login_state& state, QWidget* parent = nullptr);
    ~report_screen() override;

    const report_decl& declaration() const { return decl_; }
    search_panel* panel() const { return panel_; }
    // The grid of that name: the main grid or a detail grid.
    data_grid* named_grid(const QString& name) const;
    data_grid* grid() const { return grid_; }
    data_grid* year_grid() const { return year_grid_; }
    data_grid* detail_grid(const QString& name) const;
    QTabWidget* tabs() const { return tabs_; }
    store::query_model* rows() const { return model_; }
    report_years& years() { return *years_; }

    report_request request() const;
    // "محاسبه": the rows of the boxes listed afresh; false when a box is
    // refused or the query fails. A year that fails is named once in a
    // notice and the run is marked partial.
    bool calculate();
    bool partial() const { return partial_; }
    // The totals of the main grid's amount columns over every row of the
    // last run (empty before one); a year that fails marks the run partial.
    QVariantMap totals();
    // The text of a declared total's label (of the main grid or of a
    // detail) as the last fill left it; empty for a box the report does not
    // declare.
    QString total_text(const QString& box);
    // The declared totals' values of the last run, by box.
    // The last run's totals by box, summed first if the run's page is
    // still all that was read.
    const QVariantMap& total_values();
    // The detail grids filled for the main grid's current row (emptied
    // without one).
    void fill_details();
    // The values of the main grid's current row by name; empty without one.
    QVariantMap current_row() const;
    // The same for the named grid (the main grid, a detail grid or a sheet).
    QVariantMap current_row_of(const QString& grid) const;
    data_grid* letter_list() const { return letter_grid_; }
    // Narrows the main rows to a letter of the list ("همه": every row);
    // false before a run.
    bool choose_letter(const QString& letter);
    // `m_sanad` and `mperson`: nothing without a row or the right.
    bool open_row_form();
    bool open_party();

    // A page of `SSTab1` as the declaration's pages give it.
    QWidget* page(int index) const;
    // A sheet's grid, the panel holding it under its caption, the caption.
    data_grid* sheet_grid(const QString& name) const;
    QWidget* sheet_panel(const QString& name) const;
    QLabel* sheet_caption(const QString& name) const;
    // The sheets of the placed pages put at their cells on pages of `room`
    // size below a strip of `strip` pixels, `gap` apart.
    void place_sheets(QSize room, int strip, int gap);
    // A sheet's rows, each in the order of its columns; its columns fitted
    // to their captions and texts unless the user saved the grid's layout.
    void set_sheet_rows(const QString& name, const std::vector<QVariantList>& rows);
    // A sheet's rows read a page at a time as the grid asks for them: the
    // query's model (owned by the sheet from now on, the one before it
    // dropped) behind the sheet's columns; nullptr empties the sheet.
    void set_sheet_query(const QString& name, std::unique_ptr<store::query_model> rows);
    // A sheet's rows from a model the screen keeps, its columns found by
    // their names (the model's horizontal header under Qt::UserRole) and its
    // rows read as the grid asks for them; it must outlive its place here
    // (set another model, rows or nullptr first). nullptr empties the sheet.
    void set_sheet_model(const QString& name, QAbstractItemModel* rows);
    // The paged rows of a sheet (nullptr while it shows rows in memory).
    store::query_model* sheet_query(const QString& name) const;
    // The rows a sheet shows now, whichever way they were given.
    QAbstractItemModel* sheet_source(const QString& name) const;

protected:
    // For a screen that adds controls of its own to the frame's: built
    // without its opening, which open() then does once they stand.
    struct opened_later {};
    report_screen(const report_decl& decl, login_state& state, opened_later, QWidget* parent = nullptr);
    // The opening period and, when declared, the run at opening.
    void open();
    // A run of a screen without a main query: its sheets read and filled;
    // false when it was refused or failed (reported).
    virtual bool run_sheets() { return true; }

private:
    void build();
    void build_sheets(QVBoxLayout* column);
    void open_period();
    void main_row_changed(int row);
    // Lists the main grid's rows through `list`, its moves kept quiet, on
    // its first row; then fills the details once. False (reported) when
    // the rows could not be read.
    bool list_quietly(const std::function<void()>& list);
    void fill_following(const QString& grid);
    void fill_detail(size_t d, const QVariantMap& row);
    void tab_entered(int tab);
    bool follows(const report_detail& d, const QString& grid) const;
    // The computed values (look-ups, figures, derived) of a page of rows.
    std::vector<QVariantList> computed_rows(const routines::record_set& page, short company);
    std::vector<QVariantList> compute_rows(const routines::record_set& page, short company);
    // False when the person stopped it.
    bool sum_totals(const store::declared_query& query, const store::login& who);
    // The run's pending totals summed and shown (once a run).
    void settle_totals();
    bool totals_pending_ = false;

    const report_decl& decl_;
    login_state& state_;
    std::unique_ptr<report_years> years_;
    search_panel* panel_ = nullptr;
    data_grid* grid_ = nullptr;
    data_grid* year_grid_ = nullptr;
    QStandardItemModel* year_rows_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    store::query_model* model_ = nullptr;
    report_shown_rows* shown_ = nullptr;
    struct detail_view {
        data_grid* grid = nullptr;
        report_memory_rows* rows = nullptr;
        report_shown_rows* shown = nullptr;
        int tab = -1;
        QLabel* sum = nullptr;   // the declared total's label
    };
    std::vector<detail_view> details_;
    bool partial_ = false;
    bool ran_ = false;
    std::vector<QLabel*> total_labels_;
    QVariantMap total_values_;
    data_grid* letter_grid_ = nullptr;
    std::optional<store::declared_query> run_query_;   // the last run's rows, every letter
    report_request run_request_;
    std::map<QString, QVariantList> kept_;   // computed columns by main key
    bool filling_ = false;
    int details_row_ = -1;   // the main grid's row the details were filled for
    int detail_tab_offset_ = 0;
    struct sheet_view {
        data_grid* grid = nullptr;
        QWidget* panel = nullptr;
        QLabel* caption = nullptr;
        report_memory_rows* rows = nullptr;
        report_shown_rows* shown = nullptr;
        std::shared_ptr<store::query_model> paged{};   // set_sheet_query
        QAbstractItemModel* kept = nullptr;            // set_sheet_model
    };
    std::map<QString, sheet_view> sheets_;
};

// A report grid's columns as declared: their widths and the hidden ones.
void lay_out_report_columns(data_grid* grid, const std::vector<report_column>& columns);
// A grid of rows filled in memory: the rows' model, its columns captioned
// and named as declared, shown through report_shown_rows (`shown`), the
// columns laid out.
report_memory_rows* show_report_rows(data_grid* grid, const std::vector<report_column>& columns,
                                     const QString& red_when_negative, report_shown_rows*& shown);

// Registers each of `prints` for the report screen in front (held by
// reference: they outlive the registry).
void register_report_prints(const std::vector<report_print>& prints);
// Registers the report with the opener under its form name, as a child
// window of the main window.
void register_report(const report_decl& decl);

} // namespace kavon::kit
