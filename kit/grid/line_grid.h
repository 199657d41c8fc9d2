#pragma once
#include <QHash>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "kit/grid/grid_positions.h"

namespace kavon::store {
struct save_outcome;
}

namespace kavon::kit {

// A grid of typed lines that no data source is bound to: the screen fills
// it row by row and reads it back row by row. One empty row always stands
// last for the next line; Delete removes the selected rows without a
// question. A column may offer a drop-down whose entries are read each time
// it opens; a chosen entry may fill other cells of the row.
class line_grid : public QTableWidget {
    Q_OBJECT
public:
    // A list of rows of several columns (a code and its name ...) that a
    // column picks from. The cell shows the list's `shown` column; a row
    // chosen, or typed as its shown text, also fills the grid columns that
    // `fills` names (list column, grid column). A blank cell empties them;
    // any other text is refused with the invalid-value message and the cell
    // keeps the focus, as a pick box does.
    struct pick_list {
        QStringList captions;
        int shown = 0;
        std::function<std::vector<QStringList>()> rows;   // read each time the list opens
        std::vector<std::pair<int, int>> fills;
        // For a register too long to read whole: the rows matching a typed
        // text (one page), asked with the cell's text as the list opens and
        // as a typed value is checked. Takes the place of `rows`.
        std::function<std::vector<QStringList>(const QString& typed)> find{};
        // A typed text the list does not hold is kept as typed (its other
        // cells emptied) instead of refused: a value checked later, when
        // the lines are saved.
        bool any_text = false;
        // Texts kept as typed though the list holds no such row (a code
        // that stands for none, such as "0"), the cells the list fills
        // emptied; any other text is still refused.
        QStringList takes_as_typed{};
        // Typing places the list on the first row beginning with the text
        // instead of narrowing it to the rows containing it.
        bool positions = false;
        // With `positions` over a register read by `find`: the window of
        // the list in its order around the first row beginning with the
        // typed text, which the list shows instead of `find`'s matches
        // (F9's narrowing and the check of a typed value still ask `find`).
        std::function<std::vector<QStringList>(const QString& typed)> around{};
        // F9 in the column narrows the list to the rows whose shown cell
        // holds the cell's text (kaf, yeh and case folded); F9 on a blank
        // cell, or a row picked, lifts the narrowing.
        bool f9_narrows = false;
        // The list keeps `text` as typed instead of refusing it.
        bool keeps_typed(const QString& text) const { return any_text || takes_as_typed.contains(text.trimmed()); }
    };
    struct column {
        QString field;     // the column's name
        QString caption;
        int longest = 0;   // longest entry (0: no limit)
        std::function<QStringList()> choices{}; // drop-down entries; empty: typed only
        bool read_only = false;
        std::optional<pick_list> list{};
        // Shown only: a list column's chosen row fills it, and showing the
        // lines looks it up in that list (an item's name beside its code);
        // it never travels with the line.
        bool looked_up = false;
        // A number typed: keys other than digits, comma and period are
        // refused with a beep (Persian digits become ASCII digits).
        bool number_keys = false;
        // Kept out of sight: a value that travels with the line (its
        // stored number) and is never typed.
        bool hidden = false;
        // A Persian date "yyyy/mm/dd", typed into the masked box of a date:
        // a filled cell is checked against the calendar when the lines are
        // saved; an empty date (the blank mask) leaves the cell empty.
        bool date = false;
        // Shown in this display format ("###,###": thousands grouped, 0
        // shown empty; "###,###.##": decimals kept); empty: as it stands.
        // The cell keeps the plain number: a number typed with its grouping
        // or in Persian digits is kept as plain ASCII digits.
        QString format{};
    };

    // A column shown in the format of a whole amount, or of a quantity
    // with up to two decimals.
    static column amount_column(QString field, QString caption, int longest);
    static column quantity_column(QString field, QString caption, int longest);

    line_grid(const QString& name, std::vector<column> columns, QWidget* parent = nullptr);
    ~line_grid() override;

    // A grid of exactly `rows` rows (a record's one row of its own values):
    // no trailing empty row is kept and Delete removes none. 0: rows as
    // typed, with the trailing empty one.
    void set_fixed_rows(int rows);
    // Every row but the trailing empty one, cells as shown.
    std::vector<QStringList> lines() const;
    // Fills the rows; a looked-up cell left blank is filled from the list
    // of the column that fills it (read once).
    void set_lines(const std::vector<QStringList>& lines);
    const std::vector<column>& columns() const { return columns_; }
    void clear_lines() { set_lines({}); }
    QString cell(int row, int column) const;
    // The cell still holds what set_lines gave it (a stored line read
    // back): no other text was typed or picked into it since.
    bool as_given(int row, int column) const;
    // The cell as the grid shows it (in its column's format).
    QString shown(int row, int column) const;
    void set_cell(int row, int column, const QString& text);
    int column_of(const QString& field) const;
    // Where a save refused a line's value (`save_outcome::column` and
    // `value`): the first line whose cell of that column holds the value,
    // in the column the person types it into (a hidden code: the column
    // whose list fills it). The line is -1 when no line holds it; the
    // column -1 when the grid has no such column.
    std::pair<int, int> refused_cell(const QString& field, const QString& value) const;
    // The caption a refusal of the grid's lines names (the refused cell's
    // column's); the refused line's cell made current. Empty (nothing
    // moved) when the refusal is not of the grid's columns.
    QString take_refusal(const store::save_outcome& outcome);
    // Shows the refusal of a line's value in the message form, naming the
    // refused column (after the session's invalid-value text where the
    // store's word names no box), and gives the focus to the refused line's
    // cell. False (nothing shown) when the refusal is not of the grid's
    // columns.
    bool show_refusal(const store::save_outcome& outcome);
    // Puts `text` into a list column's cell as typing it and leaving the
    // cell would: false (message shown, nothing changed) when the list
    // holds no such row. The list is read afresh.
    bool enter_text(int row, int column, const QString& text);
    // Puts the list's row `list_row` into a list column's cell as choosing
    // it would.
    void take_list_row(int row, int column, const QStringList& list_row);
    // Puts a text its list does not hold into a column that keeps any text
    // (`pick_list::any_text`), emptying the cells the list fills.
    void take_typed_text(int row, int column, const QString& text);
    // Typed or deleted since the last set_lines.
    bool changed() const { return changed_; }
    void set_changed(bool on) { changed_ = on; }
    // Reports the current row (from 0; -1 on the empty last row) and the
    // number of lines to the main window's record-position boxes whenever
    // either changes (grid_positions::lines_changed). Off by default.
    void report_position(bool on);
    // The rows a list column offers as it opens with `typed` in its box,
    // narrowed by F9 when it was pressed.
    std::vector<QStringList> offered(int column, const QString& typed) const;
    // F9 in a list column: narrows its list to `text`; a blank text lifts it.
    void narrow_list(int column, const QString& text);
    QString narrowing(int column) const { return narrowing_.value(column); }
    // Called after a cell was typed or picked (row, column).
    std::function<void(int, int)> cell_edited;
    // Asked before a typed or picked text goes into a cell (row, column,
    // text it may rewrite), whatever the cell's editor (a list's row picked
    // is taken as it stands); false keeps the cell as it was, and a refusal
    // made on leaving the cell keeps the focus in its editor. It shows its
    // own message when it refuses.
    std::function<bool(int, int, QString&)> accept_cell;
    // A row that belongs to another part of the system (a run's row shown
    // among the typed ones): Delete leaves it, and no cell of it takes a
    // typed or picked text. Unset: every row is the user's.
    std::function<bool(int row)> row_kept;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void edited(int row, int column);
    void look_up();
    void keep_empty_last();
    // A row's number clicked (or the mouse dragged over it): the whole row
    // chosen, Ctrl adding it to the rows chosen, Shift or the drag taking
    // the rows from the one clicked first; the grid takes the keys.
    void choose_row(int row, bool dragged);
    int anchor_row_ = -1;
    // The rows that are lines (all of a fixed grid, else all but the last).
    int line_count() const;
    int fixed_rows_ = 0;
    std::vector<column> columns_;
    QHash<int, QString> narrowing_;
    bool filling_ = false;
    bool changed_ = false;
    line_position_report positions_;
};

} // namespace kavon::kit
