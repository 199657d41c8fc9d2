#pragma once
// A read-only view of a document declared as a tree of parts: groups of
// boxes under their captions (kit::shown_field, kit::shown_check), grids of
// the document's rows whose columns carry their display formats, rows and
// columns of parts, tab sets, buttons, labels and places the owner fills
// (a frame's own boxes). The view builds the widgets, finds them again by
// name and fills the boxes and grids from rows; what a document decides
// beyond that stays with its owner.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "kit/fields/field_decl.h"
#include "kit/grid/column_groups.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace kavon::kit {

// How a box shows its column's value: as stored, or trimmed.
QString stored_text(const QVariant& value);
QString trimmed_text(const QVariant& value);

// One column of a shown grid: the row's field under its caption.
struct shown_column {
    QString field;
    QString caption;
    // A display pattern ("###,###"; services/reports/number_format); empty:
    // the value's own text.
    QString format{};
    bool trimmed = false;        // the text without its blanks
    bool blank_at_zero = false;  // a value of 0 shows empty
    bool tick = false;           // a check mark, ticked when the value is not 0
    // A cell the user may change from this list of values (the screen only).
    QStringList values{};
    bool typed = false;          // a cell the user may type into (the owner's editor)
    // A computed text of the whole row instead of the field's value.
    std::function<QString(const field_row& row)> text{};
    // A typed cell's editor readied for what it takes (a number or key
    // filter); unset: the grid's own editor.
    std::function<void(QLineEdit* editor)> editor_filter{};
    bool keeps_value = false;    // the cell keeps the value itself under Qt::UserRole
    // The cell holds a button of this text, named after the field; pressing
    // it says so (shown_view::cell_pressed). Empty: none.
    QString button{};
    Qt::Alignment alignment{};   // the text's alignment; none: the grid's own
    // The row's field the cell shows when it is not `field` (a field shown
    // under a column name of its own).
    QString from{};
    // The cell's text made from the value (before the ways above).
    std::function<QString(const QVariant& value)> how{};
    // Under a settings row: the switch that shows the column (hidden where
    // it holds 0; none: always shown), a working column never shown (not
    // even before), and the row's column holding the caption (its trimmed
    // text; empty: the declared caption).
    QString shown_by{};
    bool out_of_sight = false;
    QString caption_by{};

    // The field the cell reads.
    const QString& source() const { return from.isEmpty() ? field : from; }
};
// A column of a row's text, and of a computed text.
shown_column shown_text(QString field, QString caption, bool trimmed = false);
shown_column shown_computed(QString field, QString caption, std::function<QString(const field_row& row)> text);

// A grid of rows a view shows, never typed into (but for `values` columns).
struct shown_grid {
    QString name;                         // object name
    std::vector<shown_column> columns;
    std::vector<column_group> groups{};   // captions over groups of its columns
    bool stretch = false;                 // the columns share the width
    bool whole_rows = false;              // a click selects the row
    int highest = 0;                      // its greatest height in pixels; 0: none
    // The rows of a list it shows (shown_view::show_rows); unset: every one.
    std::function<bool(const field_row& row)> takes{};
};

// A cell's text as a shown column shows the value of `row`.
QString shown_cell(const shown_column& column, const field_row& row);

// A settings row as the columns read it: the value of a column.
using setting_of = std::function<QVariant(const QString& column)>;
// Whether a column shows under a settings row, and its caption there.
bool column_shown(const shown_column& column, const setting_of& setting);
QString column_caption(const shown_column& column, const setting_of& setting);
// Column `column` of `grid` captioned `caption` (its header left alone when
// it already says so: a header changed lays the grid out again).
void caption_column(QTableWidget* grid, int column, const QString& caption);

// One part of a view's layout.
struct shown_part {
    enum class kind {
        boxes,     // `fields` in a group box, `per_row` to a row under their captions; `parts` in a row below
        grid,      // `grid`, under `caption` when it has one
        row,       // `parts` side by side
        column,    // `parts` one under the other
        tabs,      // a tab set `name`: one tab per part of `parts`, captioned by its `caption` (a grid's the tab's alone)
        button,    // a button `name` of `caption` (its tool tip `tip`)
        check,     // a check box `name` of `caption`, shown and never changed by the user
        label,     // a label `name` of `caption`
        place,     // the owner's widget `name` (shown_view::placed); none: nothing
        stretch,   // room that grows
        box,       // the one box of `fields`, without its caption (its tool tip `tip`)
        notes,     // a box of several lines `name`, right to left, read only
        cells,     // `parts` on a grid, each at its `row` and `column`; its captioned boxes `per_row` to a row
        captioned, // in a cells part: a caption (named `name`), the box of `fields` and the owner's widget `after`
        mark,      // a button `name` of `caption` that shows a state (a document final ...), never pressed
        choice,    // a list `name` of `values` (the owner's when none) the user picks from or types a name into
    };
    kind what = kind::column;
    QString name{};
    QString caption{};
    QString tip{};
    std::vector<field_decl> fields{};
    int per_row = 1;
    std::vector<shown_part> parts{};
    shown_grid grid{};
    int share = 0;                 // its share of the room of its row or column
    std::vector<std::pair<QString, QString>> tips{};   // boxes: a box's tool tip, by its name
    bool spaced = false;           // row, column, cells: the style's margins round its parts (a tab's page)
    bool hidden = false;           // made, never shown
    bool wraps = false;            // label: its text wraps
    bool plain = false;            // notes: in the editor's own direction
    bool typed = false;            // notes, check: the user types or ticks it (the owner reads it)
    int longest = 0;               // typed notes: the characters they take at the most; 0: any
    QString after{};               // captioned: the owner's widget beside the box (shown_view::placed)
    QStringList values{};          // choice: its entries
    QString placeholder{};         // captioned: the box's own text (and tip) while it holds nothing
    bool or_check = false;         // place: a check box `name` of `caption` when the owner places nothing (ticked by its `fields`' column)
    int row = 0;                   // in a cells part: its row and column, and the columns it spans
    int column = 0;
    int columns = 1;
    int growing_row = -1;          // cells: the row that takes the room left; -1: none
    int caption_span = 3;          // cells: the grid columns a captioned part flows over (2: no widget after)

    shown_part& shares(int n)
    {
        share = n;
        return *this;
    }
    shown_part& at(int r, int c, int span = 1)
    {
        row = r;
        column = c;
        columns = span;
        return *this;
    }
    shown_part& kept_hidden()
    {
        hidden = true;
        return *this;
    }
    // Notes the user types into (up to `most` characters), a check box the
    // user ticks.
    shown_part& user_typed(int most = 0)
    {
        typed = true;
        longest = most;
        return *this;
    }
    // Cells whose captioned parts take two columns, a caption and its box.
    shown_part& two_columns()
    {
        caption_span = 2;
        return *this;
    }
    shown_part& with_margins()
    {
        spaced = true;
        return *this;
    }
    shown_part& tip_of(QString box, QString text)
    {
        tips.emplace_back(std::move(box), std::move(text));
        return *this;
    }
    // A box part's (its first field's) text: `column` of the row shown, in
    // `how` (none: as stored).
    shown_part& showing(QString column, std::function<QString(const QVariant& value)> how = {})
    {
        fields.front().column = std::move(column);
        fields.front().format = std::move(how);
        return *this;
    }
    // The caption of the tab the part stands on, or over its grid.
    shown_part& titled(QString text)
    {
        caption = std::move(text);
        return *this;
    }
};

shown_part boxes_part(int per_row, std::vector<field_decl> fields, std::vector<shown_part> below = {});
shown_part grid_part(shown_grid grid);
shown_part row_part(std::vector<shown_part> parts);
shown_part column_part(std::vector<shown_part> parts);
shown_part tabs_part(QString name, std::vector<shown_part> tabs);
shown_part button_part(QString name, QString caption, QString tip = {});
// A check box ticked, as a row is shown, where its `column` holds 1 (none: left to the owner).
shown_part check_part(QString name, QString caption, QString column = {});
shown_part label_part(QString name, QString text);
// A mark pressed, as a row is shown, where its `column` holds neither 0 nor
// nothing (none: left to the owner).
shown_part mark_part(QString name, QString caption, QString column = {});
// A list of `values` the user picks from, none picked at first.
shown_part choice_part(QString name, QStringList values = {});
shown_part placed_part(QString name);
shown_part stretch_part();
shown_part box_part(field_decl field);
// Notes showing the row's `column` in `how` (none: as stored); no column: left to the owner.
shown_part notes_part(QString name, QString column = {}, std::function<QString(const QVariant& value)> how = {});
shown_part cells_part(std::vector<shown_part> parts, int per_row = 1);
shown_part captioned_part(field_decl box, QString label = {}, QString after = {});

// The fields a declaration shows, each once in the order met: those of its
// boxes, check boxes, marks and notes (a document's header), and apart
// those its grid's cells read (its lines). A loader reads what its view
// shows from them.
QStringList shown_fields(const shown_part& part);
QStringList shown_fields(const shown_grid& grid);

// How a view stands while it shows no document: the texts its boxes hold
// then (a number's "0", the empty date ...; the others empty), and what
// stays closed until a document shows: every box or every check box of the
// view but those `kept_open`, and the widgets named in `closed` (boxes,
// check boxes, notes, buttons, grids, the owner's widgets placed in it).
struct shown_empty {
    std::vector<std::pair<QString, QString>> texts{};
    bool boxes_closed = false;
    bool checks_closed = false;
    QStringList kept_open{};
    QStringList closed{};
};

class shown_view : public QWidget {
    Q_OBJECT
public:
    explicit shown_view(const QString& name, QWidget* parent = nullptr);

    // The widgets the owner places (kind::place) by name; set before building.
    std::function<QWidget*(const QString& name)> placed;

    // Lays `top` out on the view.
    void build(const shown_part& top);
    // Puts each of `tabs` on a tab of its own of `into` from `at` on, in
    // their order.
    void build_tabs(const std::vector<shown_part>& tabs, QTabWidget* into, int at = 0);

    QLineEdit* box(const QString& name) const;
    QLabel* label(const QString& name) const;
    QCheckBox* check(const QString& name) const;
    QTableWidget* grid(const QString& name) const;
    QPushButton* button(const QString& name) const;
    QPlainTextEdit* notes(const QString& name) const;
    QTabWidget* tab_set(const QString& name) const;
    QComboBox* choice(const QString& name) const;
    const field_decl* field(const QString& box) const;
    const shown_grid* grid_decl(const QString& name) const;

    const std::vector<QLineEdit*>& boxes() const { return boxes_; }
    const std::vector<QCheckBox*>& checks() const { return checks_; }
    const std::vector<QTableWidget*>& grids() const { return grids_; }
    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    // The boxes' names and the tab captions, in the order built.
    QStringList box_names() const;

    // Every box and check box emptied, and the notes of a column.
    void clear();
    // Boxes, check boxes and notes of a column (or a computed text) from
    // `row`; the others left as they are.
    void show_row(const field_row& row);
    // The boxes whose column `row` holds, from it as show_row shows them;
    // the others left as they are (a document's current line beside its header).
    void show_held(const field_row& row);
    // The view emptied, then `row` shown when `found`, else the texts of
    // `empty`; what `empty` closes is open when `found`.
    void show_found(bool found, const field_row& row);
    // What the view shows while it holds no document (show_found).
    shown_empty empty;
    // Grid `name` holds those of `rows` it takes, a cell per column.
    void show_rows(const QString& name, const std::vector<field_row>& rows);
    // One cell as its column shows `row`.
    static QTableWidgetItem* cell(const shown_column& column, const field_row& row);
    // Grid `name`'s columns hidden and captioned as `setting` has them
    // (column_shown, column_caption).
    void show_settings(const QString& name, const setting_of& setting);
    // The same with the switches and the captions in rows of their own, and
    // the columns of `hidden` fields hidden whatever the switches say.
    void show_settings(const QString& name, const setting_of& switches, const setting_of& captions,
                       const QStringList& hidden = {});

signals:
    // The button of row `row` of grid `grid` was pressed.
    void cell_pressed(const QString& grid, int row);

private:
    QWidget* make(const shown_part& part, QWidget* parent);
    QWidget* make_tab(const shown_part& part, QWidget* parent);
    QWidget* make_boxes(const shown_part& part, QWidget* parent);
    QLineEdit* make_box(const field_decl& f, QWidget* parent);
    QWidget* make_grid(const shown_grid& decl, const QString& title, QWidget* parent);

    std::vector<field_decl> fields_;
    std::vector<QLineEdit*> boxes_;   // parallel to fields_ but for the check boxes
    std::vector<QLabel*> labels_;
    std::vector<QCheckBox*> checks_;
    std::vector<QTableWidget*> grids_;
    std::vector<shown_grid> grid_decls_;
    std::vector<QPushButton*> buttons_;
    std::vector<QTabWidget*> tab_sets_;
    std::vector<QComboBox*> choices_;
    std::vector<QPlainTextEdit*> notes_;
    std::vector<std::pair<QCheckBox*, QString>> check_columns_;
    std::vector<std::pair<QPushButton*, QString>> mark_columns_;
    std::vector<std::pair<QPlainTextEdit*, field_decl>> note_fields_;
};

} // namespace kavon::kit
