#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/declared_query.h"
#include "database/store/query_model.h"
#include "kit/search/search_panel.h"

class QCheckBox;
class QPushButton;
class QStandardItemModel;
class QTabWidget;

namespace kavon {
struct login_state;
struct report_context;
namespace store {
struct login;
class query_model;
}
}

namespace kavon::kit {

class data_grid;

// Where a book's rows come from. The list holds the keys found and reads
// the shown columns a page at a time, so a book of a million rows stays
// small.
class book_source {
public:
    virtual ~book_source() = default;
    // The query a page of the list is read by: the table with its first
    // selected column the row's key, narrowed to what the book may show
    // (the company).
    virtual store::declared_query key_query() const = 0;
    // The keys of the rows meeting every condition, in the list's order.
    virtual std::vector<QVariant> find(const std::vector<search_condition>& conditions) const = 0;
    // The same keys as the list reads them, a batch at a time with their
    // count apart, so that a long result shows its first page without
    // finding the rest first; by default all found at once.
    virtual store::key_stream stream(const std::vector<search_condition>& conditions) const
    {
        return store::key_stream::of(find(conditions));
    }
    // The values of `fields` for each of `keys`, one list per key in order
    // (a key gone meanwhile: an empty list).
    virtual std::vector<QVariantList> rows(const std::vector<QVariant>& keys, const QStringList& fields) const = 0;
    // A register whose rows have no key (a day book, a call log): the rows
    // meeting every condition as one query in the list's order, total up to
    // rows alike in every column, which the list reads a page at a time;
    // none (the default) lists by keys as above.
    virtual std::optional<store::declared_query> listing(const std::vector<search_condition>& conditions) const
    {
        (void)conditions;
        return std::nullopt;
    }
    // The values of `fields` for each row of a page the list read (its
    // query's selected columns, the key first); by default the rows of the
    // page's keys.
    virtual std::vector<QVariantList> page_rows(const routines::record_set& page, const QStringList& fields) const;
    // Gives the panel's filters what they read on this login: the entries
    // of choice boxes, the rows of party boxes.
    virtual void bind_filters(std::vector<filter_decl>& filters) const { (void)filters; }
    // Fills the panel's boxes at opening and after clearing (the dates of
    // the first and last rows); by default they stay empty.
    virtual void fill_boxes(search_panel& panel) const { (void)panel; }
    // The sum of `field` over the rows meeting every condition (a label
    // under the list); invalid when the source sums nothing.
    virtual QVariant total(const std::vector<search_condition>& conditions, const QString& field) const
    {
        (void)conditions;
        (void)field;
        return {};
    }
    // The same sum as one statement (its first value, NULL over no row),
    // which the book has run beside the window on a connection of its own
    // so that the first page shows without waiting for a sum over every
    // row; none (the default): total() is asked in place.
    virtual std::optional<store::value_statement> total_statement(const std::vector<search_condition>& conditions,
                                                                  const QString& field) const
    {
        (void)conditions;
        (void)field;
        return std::nullopt;
    }
    // The lines of one row for the lower grid, `fields` of each, in order.
    virtual std::vector<QVariantList> lines(const QVariant& key, const QStringList& fields) const
    {
        (void)key;
        (void)fields;
        return {};
    }
    // The lines of one row for the lower grid named `grid`, when a book has
    // more than one; by default the lines above.
    virtual std::vector<QVariantList> lines_of(const QString& grid, const QVariant& key, const QStringList& fields) const
    {
        (void)grid;
        return lines(key, fields);
    }
};

class book_screen;

// One column of a book's grid.
struct book_column {
    QString name;       // the grid column's name (the print reads rows by it)
    QString field;      // the source's field; empty: `name`
    QString caption;
    int twips = 0;
    bool hidden = false;   // hidden at opening
    bool centred = false;
    // How the grid shows the value ("###,###"; empty: as it stands); the
    // value itself stays, for sorting and printing.
    QString format{};
    // A value of "0" shows empty (a code that stands for none).
    bool blank_zero = false;

    QString source_field() const { return field.isEmpty() ? name : field; }
};

// A column of `name` (the source's field of that name) shown under
// `caption`, `twips` wide.
inline book_column book_column_of(QString name, QString caption, int twips, bool hidden = false)
{
    book_column c;
    c.name = std::move(name);
    c.caption = std::move(caption);
    c.twips = twips;
    c.hidden = hidden;
    return c;
}

// A column group box under the list: ticked, its columns are shown (with
// the widths and alignment given) and the other boxes are unticked;
// unticked, its columns are hidden. At most one box is ticked; the print
// button's dispatch reads the boxes by name to choose the layout.
struct book_group {
    QString box;        // "code1" ...
    QString caption;
    QStringList columns;
    struct widened {
        QString column;
        int twips = 0;
        bool centred = false;
    };
    std::vector<widened> when_shown;
    // The boxes a tick unticks; unset: every other box.
    std::optional<QStringList> clears{};
    // The columns an untick hides; unset: `columns`.
    std::optional<QStringList> hides{};
    // After a tick or an untick the focus goes to the result grid.
    bool focus_grid = false;
    // Run after the box's own columns were shown or hidden (a sheet built
    // from the list on a tick, emptied on an untick).
    std::function<void(book_screen&, bool ticked)> toggled{};
};

// The lower grid listing the current row's lines, filled on each row
// change.
struct book_lines {
    QString grid = QStringLiteral("SSDBGrid2");
    std::vector<book_column> columns;   // from the right edge, as the values come
    // False: the screen fills the grid itself (a sheet made from the
    // list); a row change leaves it.
    bool follows_rows = true;
};

// What the open button opens: the screen `form` at the current row's value
// of `key_column`, when the user holds `right` (without it nothing happens
// and nothing is said); the opener's gate then checks the screen's own
// right.
struct book_open {
    QString button = QStringLiteral("sanad");
    QString caption;
    QString form;
    QString key_column;
    QString right;
};

// A further button beside the search buttons, acting on the screen (a
// number of the current row added elsewhere).
struct book_button {
    QString name;
    QString caption;
    std::function<void(book_screen&)> action;
};

// A book: a read-only list of a register's rows narrowed by a search panel,
// printed through the print button's dispatch by its name, its grid and its
// group boxes. Declared once per book; the screen is the same for every
// book.
struct book_decl {
    QString form_name;          // the screen, also its grid layout file
    QString caption;
    QString filter_tab = QStringLiteral("فيلتر ");
    QString list_tab = QStringLiteral(" ليست اطلاعات");
    std::vector<filter_decl> filters;   // in the panel's order
    std::vector<book_column> columns;   // the result grid, from the right edge
    QString grid = QStringLiteral("SSDBGrid1");
    std::vector<book_group> groups;     // none: no boxes
    int opening_group = 1;              // the box ticked at opening and clearing (from 1; 0 none)
    std::optional<book_lines> lines;
    // Further lower grids beside the first, each filled on a row change
    // through the source's lines_of.
    std::vector<book_lines> more_lines{};
    book_open open;
    std::vector<book_button> buttons{};
    // The rows: made once per screen on the user's login.
    std::function<std::unique_ptr<book_source>(const store::login&)> source;
    // Fixed conditions the panel does not show, put before the panel's own.
    std::vector<search_condition> fixed;
    int page_size = 200;
    // "محاسبه" reads the saved grid layout again after listing, so the
    // shown columns return to it.
    bool calculate_reloads_layout = false;
    // The boxes "پاك كن" unticks, the others keeping their state, and the
    // opening box is not ticked again; unset: the opening box is ticked.
    std::optional<QStringList> cleared_groups{};
    // A hidden description box `comment` whose text the prints carry in
    // their header (nothing on the screen fills it).
    bool comment_box = false;
    // A label under the list showing the source's total of a field over
    // the rows found ("0" before a search and when none are found).
    struct footer_total {
        QString label;     // the label's name ("sum_daftar")
        QString field;
        QString format;    // "###,###"
    };
    std::optional<footer_total> total{};
    // Whether "محاسبه" searches with the panel as it stands; false keeps
    // the list of the last search. Unset: it always searches.
    std::function<bool(const search_panel&)> searches{};
    // The screen searches once as it opens.
    bool calculate_at_opening = false;
};

// The book screen: a tab of filters with "محاسبه" (m_calc), "پاك كن"
// (m_undo) and the open button, and a tab with the group boxes, the result
// grid and the optional lower grid. The main window's row boxes follow the
// result grid.
class book_screen : public QWidget {
    Q_OBJECT
public:
    book_screen(const book_decl& decl, login_state& state, QWidget* parent = nullptr);
    ~book_screen() override;

    const book_decl& declaration() const { return decl_; }
    search_panel* panel() const { return panel_; }
    data_grid* grid() const { return grid_; }
    data_grid* lines_grid() const { return lines_grid_; }
    // A lower grid by its name (the first or a further one); null when none.
    data_grid* lines_grid(const QString& name) const;
    // The rows of a lower grid by its name; null when none.
    QStandardItemModel* lines_model(const QString& name) const;
    QTabWidget* tabs() const { return tabs_; }
    QCheckBox* group_box(int n) const;   // from 1
    // The total under the list; null when the book has none.
    class QLabel* total_label() const { return total_; }
    store::query_model* rows() const { return model_; }
    const book_source* source() const { return source_.get(); }

    // "محاسبه": every box checked first (a refused box keeps the focus and
    // nothing is listed); blank bounds that take 0 as none show "0"; the
    // rows found replace the list. The tab and the groups stay.
    bool calculate();
    // "پاك كن": the list emptied, its layout read again, every filter
    // emptied and the opening group ticked.
    void clear();
    // The open button: nothing on an empty list or without the right.
    bool open_current();
    // Ticks (or unticks) group box n (from 1) as a click does.
    void set_group(int n, bool ticked);
    // The current row's lines read again into the lower grid.
    void show_lines();
    // Every key the last search listed, in the list's order, read in one
    // go when the list has not fetched them all (a sheet made of a whole
    // list); empty before a search and for a register without keys.
    std::vector<QVariant> listed_keys() const;

private:
    void fill_boxes();
    void apply_group(int n, bool ticked);
    void after_group(const book_group& g, bool ticked);
    // The list's first row becomes the current one, as after a search.
    void go_to_first_row();
    int column_index(const QString& name) const;

    const book_decl& decl_;
    login_state& state_;
    std::unique_ptr<book_source> source_;
    QTabWidget* tabs_ = nullptr;
    search_panel* panel_ = nullptr;
    data_grid* grid_ = nullptr;
    data_grid* lines_grid_ = nullptr;
    QStandardItemModel* lines_model_ = nullptr;
    struct lower_grid {
        const book_lines* decl = nullptr;
        data_grid* grid = nullptr;
        QStandardItemModel* model = nullptr;
    };
    std::vector<lower_grid> lower_;   // every lower grid, the first included
    store::query_model* model_ = nullptr;
    std::vector<QCheckBox*> groups_;
    class QLabel* total_ = nullptr;
    // The total summed beside the window, until it is answered.
    std::shared_ptr<store::background_value> summing_;
    void show_total(const std::vector<search_condition>& conditions);
    void stop_total();
    std::optional<std::vector<search_condition>> listed_by_{};   // the last search's conditions
};

// Registers the book with the opener under its form name, as a child
// window of the main window.
void register_book(const book_decl& decl);

// The same, with the book's print form `print` in the print dispatch,
// made by `show` for the book shown.
using book_print_maker = std::function<QWidget*(const book_screen& screen, const report_context& context)>;
void register_book(const book_decl& decl, const QString& print, book_print_maker show);

} // namespace kavon::kit
