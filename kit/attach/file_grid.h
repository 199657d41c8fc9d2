#pragma once
#include <QTableWidget>
#include <functional>
#include <optional>
#include <memory>

#include "database/store/attachment_store.h"
#include "database/store/save_outcome.h"
#include "kit/grid/grid_positions.h"

namespace kavon::kit {

// One stored file copied out or opened, as the file grids do it, for views
// that list files in a grid of their own.
// Writes `bytes` into `folder` under the stored file's own name (the last
// part of `stored_path`; `fallback` without one), asking
// file_grid::replace_question before it replaces a namesake; says
// file_grid::nothing_stored (a null array: no content; an empty one is a
// file of no bytes), copy_failed or copied + path. The
// path written, or empty.
QString copy_stored_file(const QByteArray& bytes, const QString& stored_path, const QString& folder,
                         const QString& fallback);
// Opens a private copy through the safe opener: a null array (no content)
// says nothing_stored, an empty one opens as the empty file it is, a program or script is refused with program_refused, a
// copy that no application takes (or that cannot be written) says
// open_failed. True when it was opened.
bool open_stored_file(const QString& stored_path, const QByteArray& bytes);

// The attached files of one document as a grid of slots, one per row
// (row i is the stored file numbered i): "جستجو" and "مسير" choose a file,
// "توضيحات" is typed, "ذخيره" stores the row's file with its description,
// "حذف" deletes it (later rows move up), "كپي روي كامپيوتر" writes a copy
// into a chosen folder under the file's own name (asking first when a file
// of that name is there already), "اجرا" opens a private
// copy through the safe opener (never a program). Showing a document
// closes gaps in the stored numbers and fills the grid up to twenty rows.
// Read only (the views of a referred item), the grid shows one row per
// stored file, "توضيحات" with the two buttons "كپي روي كامپيوتر" and
// "اجرا": nothing is chosen, typed, stored, deleted or renumbered, and a
// view may show only chosen files of the document (by their numbers).
class file_grid : public QTableWidget {
    Q_OBJECT
public:
    // `tick` and `number` follow the buttons only on a grid with ticks
    // (set_tick_column).
    enum column { seek, path, desc, save, remove, copy_out, run, column_count, tick = column_count, number, ticked_count };

    explicit file_grid(const QString& name = QStringLiteral("SSDBGrid10"), QWidget* parent = nullptr);
    ~file_grid() override;

    // The owner whose files are shown; an owner that names no rows (number
    // 0 without a code or a user) shows twenty empty rows and stores nothing.
    // `companions`: rows of other tables that move with the files.
    void set_owner(connection* conn, const store::attachment_owner& owner,
                   const std::vector<store::file_companion>& companions = {});
    // Reads the owner's files again (closing gaps in their numbers unless
    // `close_gaps` is false: a grid with ticks then shows each file with
    // its number as stored).
    void reload(bool close_gaps = true);
    // An owner that names no rows refuses a store or a delete with `text`
    // (a person whose code is no number); empty, the default: nothing
    // happens.
    void set_unnamed_refusal(QString text) { unnamed_refusal_ = std::move(text); }
    void set_change_right(std::function<bool()> may_change) { may_change_ = std::move(may_change); }
    // The document shown as its screen holds it, asked before each write
    // of the grid's own (and before the gaps are closed): refused when
    // another document stands at the owner's number meanwhile. Unset: the
    // owner's own, as it was set.
    // `on_showing` false: asked before writes only, the files shown (their
    // gaps closed) without it, as for an owner that is not a numbered
    // document (a person).
    void set_document_source(std::function<store::loaded_document()> source, bool on_showing = true)
    {
        document_source_ = std::move(source);
        document_on_showing_ = on_showing;
    }
    // Read only: only the description and the copy and open buttons show,
    // a row per stored file in number order, numbers read as they are.
    void set_read_only(bool on);
    bool read_only() const { return read_only_; }
    // Read only: only the stored files numbered in `radifs` show (and can
    // be copied or opened); nullopt shows every file.
    void set_file_filter(std::optional<QVector<int>> radifs);
    // The stored number of the file a row stands for; -1 when none.
    int file_number(int row) const;

    // A tick column "انتخاب" (`select`) choosing rows, and "رديف" (`radif`)
    // showing each stored file's number, after the buttons. A row then
    // stands for the file whose number it shows (a row without a number
    // holds no stored file): the row buttons, copy-out and opening address
    // that file. Every showing of the files leaves each row unticked; rows
    // added or refilled from what is typed keep their ticks and numbers.
    // Off by default.
    void set_tick_column(bool on);
    bool has_tick_column() const { return columnCount() > column_count; }
    bool ticked(int row) const;
    void set_ticked(int row, bool on);
    // Ticks (or unticks) every row holding a path; the others stay.
    void tick_all(bool on);
    // Writes the description of `row`, trimmed, into every row (the empty
    // ones too) and makes the first row current.
    void copy_description(int row);
    // Whether the "جستجو" column opens the file chooser (else it does nothing).
    void set_seek_enabled(bool on) { seek_enabled_ = on; }
    // A document whose own rules store its files: "ذخيره" hands the row,
    // its path and description to `store` (which checks and writes; a
    // refusal's message is shown) instead of the grid's own checks and
    // write. Unset: the grid stores itself.
    using store_hook = std::function<store::save_outcome(int row, const QString& path, const QString& desc)>;
    void set_store_hook(store_hook store) { store_hook_ = std::move(store); }
    // "حذف" asks `may_delete` before its question (instead of the change
    // right) and deletes through `remove`; either may stay unset.
    void set_delete_hooks(std::function<bool()> may_delete, std::function<store::save_outcome(int row)> remove)
    {
        may_delete_ = std::move(may_delete);
        delete_hook_ = std::move(remove);
    }
    // "حذف" leaves its question to the delete hook (which asks its own, or
    // none); off: the grid asks delete_question first.
    void set_delete_asks_itself(bool on) { delete_asks_itself_ = on; }
    // The rows shown: the stored files and then `blank` empty rows (a row
    // stored on the last of them adds the next); 0 fills the grid up to
    // twenty rows.
    void set_blank_rows(int blank);
    // After a delete the grid shows one row per remaining file and no empty
    // row, or `none_left` empty rows when no file remains; -1 (the default):
    // the rows are shown as at loading.
    void set_rows_after_delete(int none_left) { rows_after_delete_ = none_left; }
    // A row that holds no stored file: "اجرا" hands its row to `open`
    // instead of doing nothing, and "كپي روي كامپيوتر" says nothing instead
    // of `nothing_stored` (which stays for a stored file without bytes).
    void set_unstored_open(std::function<bool(int row)> open) { unstored_open_ = std::move(open); }
    // The description column offers these entries (typed text allowed),
    // read each time its editor opens.
    // `caption`, when given, names the list on its box; `longest`, when
    // given, bounds what is typed there.
    void set_desc_choices(std::function<QStringList()> choices, const QString& caption = {}, int longest = 0);
    // The main window's record-position boxes follow the grid: the current
    // row (from 0, -1 without one) and the number of rows, the empty rows
    // included, whenever either changes and when the grid takes the focus
    // (grid_positions::lines_changed). Off by default.
    void report_position(bool on);
    // The file chooser sits in the path cell, as a button "..." drawn at
    // the cell's end (a click on it chooses) and a button of its editor,
    // instead of in the "جستجو" column, which is hidden, or (`seek_kept`)
    // stays in its place empty and does nothing. Off by default.
    void set_path_button(bool on, bool seek_kept = false);
    // Where the path cell's button stands, within the cell's rectangle.
    static QRect path_button_rect(const QRect& cell);
    bool has_path_button() const { return path_button_; }
    // Enter moves on to the next cell, as Tab does. Off by default.
    void set_enter_as_tab(bool on) { enter_as_tab_ = on; }
    // Ctrl+Delete takes the current row out of the grid without a question; nothing stored changes (the file leaves the store
    // only when the files are stored all at once). The rows below move up
    // and the empty rows stay at the end. Not on a read-only grid or one
    // with ticks. Off by default.
    void set_rows_removable(bool on) { rows_removable_ = on; }
    // Takes `row` out of the grid as Delete does; false when it may not.
    bool remove_grid_row(int row);
    // What the path cell's button does: the chooser; a chosen file goes
    // into the row's path through fix_yeh_in_path and fix_yeh_in_file_name
    // (the chosen path, else empty); a cancelled chooser keeps the cell.
    QString choose_into_path(int row);

    // The button columns' actions on a row; what tests call.
    bool store_row(int row);
    bool delete_row(int row);
    // Writes the stored file of `row` into `folder` under its own name; a
    // file of that name there is replaced only when the user confirms
    // `replace_question`. The path written, or empty when nothing was
    // written (the reason shown, unless the user declined).
    QString copy_row_to(int row, const QString& folder);
    bool open_row(int row);
    void choose_file(int row);

    // Lists files without storing them: each path becomes a row after the
    // last row holding a path (`after_every_row`: after every row, the
    // empty ones too), with an empty description; the empty rows follow as
    // before and the first row becomes current.
    void add_listed_rows(const QStringList& paths, bool after_every_row = false);

    QString row_path(int row) const;
    void set_row_path(int row, const QString& path);
    QString row_desc(int row) const;
    void set_row_desc(int row, const QString& text);

    static const QString path_missing;
    static const QString path_wrong;
    static const QString not_a_file;
    static const QString nothing_stored;
    static const QString copy_failed;
    static const QString copied;
    static const QString program_refused;
    static const QString open_failed;   // no application takes the opened copy
    static const QString delete_question;
    static const QString replace_question;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The store carrying the document as its screen holds it now.
    store::file_store& current_store();
    // Says the owner names no rows, where a refusal for that is set.
    bool refused_unnamed();
    void on_clicked(int row, int column);
    void fill(const std::vector<store::attached_file>& files, int least_rows);
    // Fills the grid from rows typed or shown (not read from the store):
    // the ticks and numbers of the rows there before stay.
    void refill_typed(const std::vector<store::attached_file>& rows, int least_rows);
    bool may_change() const;
    // The stored file of a row and its bytes; nullopt when it holds none.
    std::optional<QByteArray> stored_bytes(int row, std::optional<store::attached_file>& stored) const;

    connection* conn_ = nullptr;
    store::attachment_owner owner_;
    std::unique_ptr<store::file_store> store_;
    std::function<bool()> may_change_;
    QString unnamed_refusal_;
    bool seek_enabled_ = true;
    store_hook store_hook_;
    std::function<store::loaded_document()> document_source_;
    bool document_on_showing_ = true;
    std::function<bool()> may_delete_;
    std::function<store::save_outcome(int)> delete_hook_;
    bool delete_asks_itself_ = false;
    int blank_rows_ = 0;
    int rows_after_delete_ = -1;
    std::function<bool(int)> unstored_open_;
    bool path_button_ = false;
    bool seek_kept_ = false;
    bool enter_as_tab_ = false;
    bool rows_removable_ = false;
    bool read_only_ = false;
    EditTriggers edit_triggers_{};
    std::optional<QVector<int>> filter_;
    std::vector<int> numbers_;   // read only: the stored number of each row
    line_position_report positions_;
};

} // namespace kavon::kit
