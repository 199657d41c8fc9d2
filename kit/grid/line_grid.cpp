/*
 * Keeps an editable table of text lines with an empty row at the end for the next line, or a fixed
 * number of rows when one is set. An editor's text is judged by line_delegate, then written
 * through take_list_row, take_typed_text or the model, and each of these ways ends in edited(),
 * which marks the grid changed and tells cell_edited. Code that writes cells itself raises
 * filling_ first and puts back its earlier value or lowers it afterwards, so its writes are not
 * taken for the user's. set_lines marks the texts it stores, and edited() removes the mark from a
 * cell that changes.
 */
#include "kit/grid/line_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

#include "database/same_text.h"
#include "database/store/save_outcome.h"
#include "kit/grid/cell_refusal.h"
#include "kit/grid/code_direction.h"
#include "kit/grid/grid_positions.h"
#include "kit/grid/open_editors.h"
#include "kit/widgets/table_combo.h"
#include "services/data/persian_date.h"
#include "services/reports/number_format.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/key_filters.h"
#include "services/ui/messages.h"

namespace kavon::kit {

namespace {

// The text set_lines gave a cell, kept beside it so that a typed change is
// told from the stored line.
constexpr int given_role = Qt::UserRole + 40;

// The invalid-value message naming the column refused (the cell being
// edited when no column is given).
void refuse_value(line_grid* grid, int column = -1)
{
    // With no current cell the column is -1; the range test then leaves the caption empty instead
    // of reading outside columns().
    const int at = column >= 0 ? column : grid->currentColumn();
    const QString caption = at >= 0 && at < int(grid->columns().size()) ? grid->columns()[size_t(at)].caption : QString();
    msg_box(naming_box(current_login().invalid_value_message, caption), grid);
}

// A date cell holds no text for an empty date, whatever form of the empty
// mask it was given: a blank date alone never makes a line.
QString cell_text(const line_grid::column& c, const QString& text)
{
    return c.date && (is_empty_date_text(text) || text.trimmed().isEmpty()) ? QString() : text;
}

// A number typed into a formatted column as the cell keeps it (see
// plain_number_text); a text that is no number stays as typed.
QString plain_number(const QString& typed)
{
    const QString plain = plain_number_text(typed);
    bool number = false;
    plain.toDouble(&number);
    return number ? plain : typed;
}

QString shown_text(const line_grid::column& c, const QString& text)
{
    return c.format.isEmpty() ? text : format_value(text, c.format);
}

// The editor of a column: a list of several columns read each time it
// opens, a drop-down of the column's entries read when the cell is edited,
// the masked box of a date, or a line with the column's longest entry.
class line_delegate : public code_direction_delegate {
public:
    line_delegate(const std::vector<line_grid::column>& columns, line_grid* grid)
        : code_direction_delegate(grid), columns_(columns), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The editor is tied to its cell here because eventFilter is handed only the object and
        // the event, and has to ask cell_of for the index.
        QWidget* editor = make_editor(parent, option, index);
        if (editor)
            cell_refusal::remember_cell(editor, index);
        return editor;
    }

    QWidget* make_editor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        // The first property set decides the editor: list, then date, then choices. A column with
        // one of these gets neither the longest limit nor the number filter, which belong to the
        // plain line at the end.
        const line_grid::column& c = columns_[size_t(index.column())];
        if (c.list) {
            auto* box = new table_combo(c.list->captions, c.list->shown, parent);
            box->setObjectName(c.field);
            const int at = index.column();
            line_grid* grid = grid_;
            // Also called once right below, while the box is still empty, so that it has rows to
            // search before its list is first opened.
            box->before_popup = [box, grid, at] { box->set_rows(grid->offered(at, box->currentText())); };
            box->before_popup();
            if (c.list->positions && c.list->around) {
                // A window of a long list: read again around each text typed.
                connect(box->lineEdit(), &QLineEdit::textEdited, box,
                        [box, grid, at](const QString& typed) { box->set_rows(grid->offered(at, typed)); });
                box->position_while_typing();
            } else if (c.list->positions)
                box->position_while_typing();
            else
                box->find_while_typing();
            return box;
        }
        if (c.date)
            return new persian_date_edit(parent);
        if (c.choices) {
            auto* box = new refilling_combo(parent);
            // The choices are only suggestions: the box is editable and judge takes its text as
            // typed, so an entry outside them is kept unless accept_cell refuses it. NoInsert
            // keeps such a text from joining the entries.
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            // The blank first entry lets the user empty the cell from the list.
            box->addItem(QString());
            box->addItems(c.choices());
            return box;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            if (c.longest > 0)
                line->setMaxLength(c.longest);
            if (c.number_keys)
                attach_number_filter(line, false);
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* date = qobject_cast<persian_date_edit*>(editor)) {
            // A stored line's date opens as the program's: leaving it
            // untouched refuses no month-end key of the runs.
            if (grid_->as_given(index.row(), index.column()))
                date->show_given_date(index.data().toString());
            else
                date->set_date_text(index.data().toString());
            return;
        }
        if (auto* list = qobject_cast<table_combo*>(editor)) {
            list->setEditText(index.data().toString());
            // With the whole text selected, the first key typed replaces the old entry instead of
            // adding to it.
            if (list->lineEdit())
                list->lineEdit()->selectAll();
            return;
        }
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setEditText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // A row that row_kept holds takes nothing from an editor; eventFilter skips its check for
        // the same rows, so the user can leave them without a message.
        if (cell_refusal::holder_going(editor) || (grid_->row_kept && grid_->row_kept(index.row())))
            return;
        // A message the checks show runs while the view still holds the
        // editor; it stays open until the view closes it after this.
        std::optional<entry> e;
        refusal_.check([&] {
            e = entry_of(editor, index, false);
            return true;
        });
        // Without an entry nothing is written, and the cell keeps the text it had.
        if (!e)
            return;
        if (e->taken == entry::how::other)
            return QStyledItemDelegate::setModelData(editor, model, index);
        // The two take_ methods silence the grid while they write and call edited() themselves
        // once; a plain setData reaches edited() through cellChanged. Either way one entry counts
        // as one edit.
        refusal_.check([&] {
            if (e->taken == entry::how::list_row)
                grid_->take_list_row(index.row(), index.column(), e->list_row);
            else if (e->taken == entry::how::typed)
                grid_->take_typed_text(index.row(), index.column(), e->text);
            else
                model->setData(index, e->text);
            return true;
        });
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        code_direction_delegate::initStyleOption(option, index);
        const line_grid::column& c = columns_[size_t(index.column())];
        // Only the painted text is formatted. cell() and lines() go on giving the stored text, so
        // a format never reaches the data.
        if (!c.format.isEmpty() && (option->features & QStyleOptionViewItem::HasDisplay))
            option->text = shown_text(c, option->text);
    }

    // Leaving a cell (Tab, Enter, the focus moving on) with a text its list
    // does not hold, or one the grid's cell check refuses, shows the
    // message and keeps the focus in the cell with its text selected.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        // A screen or grid being destroyed: the editor goes untaken.
        if (cell_refusal::holder_going(editor))
            return false;
        const QModelIndex index = cell_refusal::cell_of(editor);
        // filter gives an answer only when it has settled the event itself. Without one the event
        // goes on to the standard delegate, which commits or closes the editor.
        if (index.isValid() && !(grid_->row_kept && grid_->row_kept(index.row())))
            if (const std::optional<bool> taken = refusal_.filter(editor, event, [&] { return entry_of(editor, index, true).has_value(); }))
                return *taken;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // What leaving an editor puts into its cell.
    struct entry {
        // text writes the cell alone, list_row also writes the columns the list fills, typed
        // empties those columns, and other leaves the writing to QStyledItemDelegate.
        enum class how { text, list_row, typed, other } taken = how::text;
        QString text;           // the cell's text
        QStringList list_row;   // the list's row taken (none: the cell emptied)
    };

    static QString typed_in(const QWidget* editor)
    {
        if (const auto* date = qobject_cast<const persian_date_edit*>(editor))
            return date->date_text();
        if (const auto* box = qobject_cast<const QComboBox*>(editor))
            return box->currentText();
        if (const auto* line = qobject_cast<const QLineEdit*>(editor))
            return line->text();
        return {};
    }

    // The entry of `editor` for the cell `index`: nothing when its column's
    // list does not hold the text or the grid's cell check refuses it (its
    // message shown). Leaving the cell judges afresh; the commit that
    // follows takes that judgement, so a refusal is said once.
    std::optional<entry> entry_of(QWidget* editor, const QModelIndex& index, bool leaving) const
    {
        const QString typed = typed_in(editor);
        // Leaving a cell with a refused text shows the message and stores an empty result; a
        // commit of the same editor, cell and text then gets that result without a second message.
        // If the text has changed in between, the comparison fails and it is judged anew.
        if (!leaving && judged_.editor == editor && judged_.index == index && judged_.typed == typed) {
            // Copied out before judged_ is cleared. A stored judgement serves one commit only, as
            // the list or accept_cell may answer differently the next time.
            const std::optional<entry> result = judged_.result;
            judged_ = {};
            return result;
        }
        std::optional<entry> result = judge(editor, index, typed);
        judged_ = leaving ? judgement{editor, index, typed, result} : judgement{};
        return result;
    }

    std::optional<entry> judge(QWidget* editor, const QModelIndex& index, const QString& typed) const
    {
        const line_grid::column& c = columns_[size_t(index.column())];
        entry e;
        // The special editors are tried before QComboBox and QLineEdit, since a cast to a base
        // class would also accept an editor derived from it.
        if (auto* list = qobject_cast<table_combo*>(editor)) {
            e.taken = entry::how::list_row;
            // A blank text is not searched for: it gives -1 and leaves list_row empty, which
            // take_list_row later turns into an emptied cell with emptied fills.
            if (const int at = typed.trimmed().isEmpty() ? -1 : list->row_of(typed); at >= 0) {
                e.list_row = list->row(at);
                e.text = e.list_row.value(c.list->shown).trimmed();
            } else if (!typed.trimmed().isEmpty() && c.list->keeps_typed(typed)) {
                e.taken = entry::how::typed;
                e.text = typed.trimmed();
            } else if (!typed.trimmed().isEmpty()) {
                refuse_value(grid_, index.column());
                return std::nullopt;
            }
        } else if (qobject_cast<persian_date_edit*>(editor)) {
            e.text = cell_text(c, typed);
        } else if (qobject_cast<QComboBox*>(editor)) {
            e.text = typed;
        } else if (qobject_cast<QLineEdit*>(editor)) {
            e.text = c.format.isEmpty() ? typed : plain_number(typed);
        } else {
            e.taken = entry::how::other;
            return e;
        }
        // The grid's check of the cell, for every kind of editor; a typed
        // text may come back rewritten, a list's row is taken as it stands.
        QString text = e.text;
        if (grid_->accept_cell && !grid_->accept_cell(index.row(), index.column(), text))
            return std::nullopt;
        // accept_cell works on a copy, and only a plain text takes over what it wrote there. For
        // the other kinds its answer just accepts or refuses.
        if (e.taken == entry::how::text)
            e.text = text;
        return e;
    }

    // The last text judged: leaving the cell and then committing it asks
    // once and shows a refusal once.
    struct judgement {
        // QPointer turns null when the editor is deleted, so a new editor that happens to get the
        // same address cannot match an old judgement. The persistent index follows its row when
        // rows above it come or go.
        QPointer<QWidget> editor;
        QPersistentModelIndex index;
        QString typed;
        std::optional<entry> result;
    };
    // A reference to the grid's own vector, not a copy: the vector must stay in place for as long
    // as the delegate is used.
    const std::vector<line_grid::column>& columns_;
    line_grid* grid_;
    // Both are mutable because Qt declares the editor and model methods const, while judging a
    // cell has to remember its outcome.
    mutable cell_refusal refusal_;
    mutable judgement judged_;
};

} // namespace

line_grid::line_grid(const QString& name, std::vector<column> columns, QWidget* parent)
    : QTableWidget(0, int(columns.size()), parent), columns_(std::move(columns))
{
    setObjectName(name);
    quiet_at_teardown(*this);
    setLayoutDirection(Qt::RightToLeft);
    QStringList captions;
    for (const column& c : columns_)
        captions << c.caption;
    // This creates the header items. It has to come before the loop, where horizontalHeaderItem
    // would otherwise return null.
    setHorizontalHeaderLabels(captions);
    for (int i = 0; i < int(columns_.size()); ++i) {
        horizontalHeaderItem(i)->setData(Qt::UserRole, columns_[size_t(i)].field);
        setColumnHidden(i, columns_[size_t(i)].hidden);
    }
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // The member columns_ is passed, not the constructor's parameter: the delegate keeps the
    // reference, and the parameter has been moved from and ends with the constructor.
    setItemDelegate(new line_delegate(columns_, this));
    // cellChanged comes for writes made by code as well as by the user; filling_ is what tells
    // them apart.
    connect(this, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (!filling_)
            edited(row, col);
    });
    // A click on a row's number chooses the rows as a person expects, in
    // either direction, and gives the grid the keys (see choose_row).
    disconnect(verticalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectRow(int)));
    disconnect(verticalHeader(), SIGNAL(sectionEntered(int)), this, SLOT(_q_selectRow(int)));
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) { choose_row(row, false); });
    connect(verticalHeader(), &QHeaderView::sectionEntered, this, [this](int row) {
        if (QApplication::mouseButtons() & Qt::LeftButton)
            choose_row(row, true);
    });
    keep_empty_last();
}

// Done here while columns_ and the callbacks still exist. The base class destructors run after
// these members are gone.
line_grid::~line_grid() { drop_open_editors(*this); }

void line_grid::choose_row(int row, bool dragged)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
    const bool adds = keys.testFlag(Qt::ControlModifier);
    // The anchor is checked against the present row count because rows may have been removed since
    // it was set. An anchor out of range makes this click start a new range.
    const bool extends = (dragged || keys.testFlag(Qt::ShiftModifier)) && anchor_row_ >= 0 && anchor_row_ < rowCount();
    if (!extends)
        anchor_row_ = row;
    // The range may run either way: pressing row 5 and dragging to row 2 selects 2 to 5, and
    // dragging on to row 7 selects 5 to 7, since the anchor stays at 5.
    const int from = std::min(anchor_row_, row), to = std::max(anchor_row_, row);
    const QItemSelection rows(model()->index(from, 0), model()->index(to, columnCount() - 1));
    // Extending with Ctrl uses Select and not Toggle, because a drag comes through here for each
    // row entered and Toggle would switch the rows already covered off again.
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Rows;
    if (extends)
        how |= adds ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
    else
        how |= adds ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect;
    // The current cell moves to the row, in the column it stood in (the
    // first shown one when none): the record boxes follow it.
    int column = currentColumn();
    for (int c = 0; (column < 0 || isColumnHidden(column)) && c < columnCount(); ++c)
        if (!isColumnHidden(c))
            column = c;
    // NoUpdate moves the current cell without touching the selection, which the next call sets by
    // itself. A clearing flag here would lose the rows Ctrl is meant to keep.
    selectionModel()->setCurrentIndex(model()->index(row, std::max(column, 0)), QItemSelectionModel::NoUpdate);
    selectionModel()->select(rows, how);
    setFocus(Qt::MouseFocusReason);
}

void line_grid::report_position(bool on)
{
    positions_.turn(on, this, [this] {
        // The empty last row is no line: with three lines and the cursor on the row below them,
        // this reports position -1 of 3.
        const int count = line_count();
        return std::pair(currentRow() < count ? currentRow() : -1, count);
    });
}

int line_grid::column_of(const QString& field) const
{
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[size_t(i)].field == field)
            return i;
    return -1;
}

// Finds the cell to show for a refused column and value. The result is {-1, -1} for a column the
// grid lacks, and a row of -1 with a valid column when no line holds the value. With duplicates
// the first line is given.
std::pair<int, int> line_grid::refused_cell(const QString& field, const QString& value) const
{
    int at = -1;
    for (int i = 0; at < 0 && i < int(columns_.size()); ++i)
        if (columns_[size_t(i)].field.compare(field, Qt::CaseInsensitive) == 0)
            at = i;
    if (at < 0)
        return {-1, -1};
    int typed = at;
    // The user cannot go to a hidden or unnamed column, so the column whose list fills it stands
    // in. If column 0 is hidden and the list in column 1 fills it, the value is still searched in
    // column 0 but the result names column 1.
    if (columns_[size_t(at)].hidden || columns_[size_t(at)].caption.isEmpty())
        for (int i = 0; i < int(columns_.size()); ++i) {
            const std::optional<pick_list>& list = columns_[size_t(i)].list;
            if (list && std::any_of(list->fills.begin(), list->fills.end(), [at](const auto& f) { return f.second == at; })) {
                typed = i;
                break;
            }
        }
    const QString wanted = value.trimmed();
    const int count = line_count();
    for (int r = 0; r < count; ++r)
        if (cell(r, at).trimmed() == wanted)
            return {r, typed};
    return {-1, typed};
}

QString line_grid::take_refusal(const store::save_outcome& outcome)
{
    const auto [row, col] = refused_cell(outcome.column, outcome.value);
    if (col < 0)
        return {};
    // Without a matching line the cursor stays where it is, and the caption is still returned for
    // the message.
    if (row >= 0) {
        setCurrentCell(row, col);
        if (QTableWidgetItem* it = item(row, col))
            scrollToItem(it);
    }
    return columns_[size_t(col)].caption;
}

bool line_grid::show_refusal(const store::save_outcome& outcome)
{
    // Asked separately because an empty caption from take_refusal could also belong to a known
    // column without one. False tells the caller that nothing was shown.
    if (refused_cell(outcome.column, outcome.value).second < 0)
        return false;
    const QString caption = take_refusal(outcome);
    const QString& session = current_login().invalid_value_message;
    const QString text = outcome.names_box ? naming_box(session.isEmpty() ? outcome.message : session, caption)
                                           : outcome.message;
    refuse_in_box(this, text, window());
    return true;
}

void line_grid::edited(int row, int col)
{
    changed_ = true;
    // Typed or picked: no longer the stored line's text.
    if (QTableWidgetItem* i = item(row, col); i && i->data(given_role).isValid()) {
        // Clearing the mark is itself an item change and would bring cellChanged back into
        // edited(). The earlier value is restored, not plain false, as a caller may be filling
        // already.
        const bool was = filling_;
        filling_ = true;
        i->setData(given_role, QVariant());
        filling_ = was;
    }
    // Called before the empty row is checked, so that cells the callback fills or clears are
    // counted.
    if (cell_edited)
        cell_edited(row, col);
    keep_empty_last();
}

// Puts a text into a list column from code by the rules an editor follows. The column must have a
// list, as it is dereferenced unchecked. False means refused, with no cell written.
bool line_grid::enter_text(int row, int col, const QString& text)
{
    const pick_list& list = *columns_[size_t(col)].list;
    if (text.trimmed().isEmpty()) {
        take_list_row(row, col, {});
        return true;
    }
    const std::vector<QStringList> rows = list.find ? list.find(text) : list.rows ? list.rows() : std::vector<QStringList>{};
    const int at = row_showing(rows, list.shown, text);
    if (at < 0 && !list.keeps_typed(text)) {
        refuse_value(this, col);
        return false;
    }
    QString taken = at < 0 ? text.trimmed() : rows[size_t(at)].value(list.shown).trimmed();
    // Asked before anything is written, so a refusal leaves the cell and its fills as they were.
    if (accept_cell && !accept_cell(row, col, taken))
        return false;
    if (at < 0)
        take_typed_text(row, col, text);
    else
        take_list_row(row, col, rows[size_t(at)]);
    return true;
}

std::vector<QStringList> line_grid::offered(int col, const QString& typed) const
{
    if (col < 0 || col >= int(columns_.size()) || !columns_[size_t(col)].list)
        return {};
    const pick_list& list = *columns_[size_t(col)].list;
    const QString narrow = narrowing_.value(col);
    // The window around the typed text is used only without a narrowing; a narrowed column needs
    // every matching row.
    if (narrow.isEmpty() && list.positions && list.around)
        return list.around(typed);
    std::vector<QStringList> rows = list.find ? list.find(narrow.isEmpty() ? typed : narrow)
                                  : list.rows ? list.rows()
                                              : std::vector<QStringList>{};
    if (narrow.isEmpty())
        return rows;
    // Both sides are folded, so spellings that differ only in what fold_kaf_yeh evens out still
    // match. The test is "contains" in any letter case, not "starts with".
    const QString wanted = fold_kaf_yeh(narrow);
    std::vector<QStringList> kept;
    for (QStringList& r : rows)
        if (fold_kaf_yeh(r.value(list.shown)).contains(wanted, Qt::CaseInsensitive))
            kept.push_back(std::move(r));
    return kept;
}

void line_grid::narrow_list(int col, const QString& text)
{
    if (text.trimmed().isEmpty())
        narrowing_.remove(col);
    else
        narrowing_.insert(col, text.trimmed());
}

void line_grid::take_list_row(int row, int col, const QStringList& list_row)
{
    const pick_list& list = *columns_[size_t(col)].list;
    // A row picked lifts the F9 narrowing: the list opens whole again.
    narrowing_.remove(col);
    // With filling_ raised, the writes below cause no edited() of their own. The single call at
    // the end lets cell_edited see the cell and all its fills in place.
    const bool was = filling_;
    filling_ = true;
    // value() gives an empty text past the end of the list, so an empty list_row clears the cell
    // and each column it fills.
    set_cell(row, col, list_row.value(list.shown).trimmed());
    for (const auto& [from, to] : list.fills)
        set_cell(row, to, list_row.value(from).trimmed());
    filling_ = was;
    edited(row, col);
}

void line_grid::take_typed_text(int row, int col, const QString& text)
{
    const pick_list& list = *columns_[size_t(col)].list;
    const bool was = filling_;
    filling_ = true;
    set_cell(row, col, text.trimmed());
    // The fills came from a row picked earlier and do not belong to the new text, so they are
    // emptied.
    for (const auto& fill : list.fills)
        set_cell(row, fill.second, QString());
    filling_ = was;
    edited(row, col);
}

QString line_grid::cell(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    return i ? i->text() : QString();
}

bool line_grid::as_given(int row, int col) const
{
    const QTableWidgetItem* i = item(row, col);
    // The mark alone is not enough: set_cell can replace the text while the grid is filling and
    // leave the mark in place, so the text is compared too.
    return i && i->data(given_role).isValid() && i->data(given_role).toString() == i->text();
}

QString line_grid::shown(int row, int col) const { return shown_text(columns_[size_t(col)], cell(row, col)); }

line_grid::column line_grid::amount_column(QString field, QString caption, int longest)
{
    // Filled by position: field, caption and longest have to stay the first three members of
    // column, in this order.
    column c{std::move(field), std::move(caption), longest};
    c.number_keys = true;
    c.format = QStringLiteral("###,###");
    return c;
}

line_grid::column line_grid::quantity_column(QString field, QString caption, int longest)
{
    column c = amount_column(std::move(field), std::move(caption), longest);
    c.format = QStringLiteral("###,###.##");
    return c;
}

void line_grid::set_cell(int row, int col, const QString& text)
{
    // Grows the table as far as needed: writing to row 5 of a table with two rows adds four.
    while (row >= rowCount())
        insertRow(rowCount());
    const bool was = filling_;
    filling_ = true;
    auto* i = item(row, col);
    if (!i) {
        i = new QTableWidgetItem;
        if (columns_[size_t(col)].read_only)
            i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        setItem(row, col, i);
    }
    i->setText(cell_text(columns_[size_t(col)], text));
    filling_ = was;
    // Skipped while a caller is filling, as the row may be half written; such a caller sees to the
    // empty row when it is done.
    if (!filling_)
        keep_empty_last();
}

std::vector<QStringList> line_grid::lines() const
{
    std::vector<QStringList> out;
    // line_count leaves out the empty last row. Hidden columns are included, so each line has one
    // text per column, in column order.
    const int rows = line_count();
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << cell(r, c);
        out.push_back(cells);
    }
    return out;
}

void line_grid::set_lines(const std::vector<QStringList>& lines)
{
    filling_ = true;
    setRowCount(0);
    // All rows at once and each item made with its text before it joins the
    // table: a long list fills without a row insertion per line.
    setRowCount(int(lines.size()));
    {
        // The view hears of the filled cells once, not item by item.
        const QSignalBlocker quiet(model());
        for (int r = 0; r < int(lines.size()); ++r)
            for (int c = 0; c < columnCount(); ++c) {
                auto* i = new QTableWidgetItem(cell_text(columns_[size_t(c)], lines[size_t(r)].value(c)));
                // Taken from the item after cell_text has worked on it, so a date given as an
                // empty mask still equals its mark.
                i->setData(given_role, i->text());
                if (columns_[size_t(c)].read_only)
                    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
                setItem(r, c, i);
            }
    }
    if (!lines.empty())
        emit model()->dataChanged(model()->index(0, 0), model()->index(int(lines.size()) - 1, columnCount() - 1));
    // Runs before filling_ and changed_ are lowered, so that texts looked up for display do not
    // make a freshly loaded grid count as changed.
    look_up();
    filling_ = false;
    changed_ = false;
    keep_empty_last();
}

void line_grid::look_up()
{
    for (int c = 0; c < int(columns_.size()); ++c) {
        const std::optional<pick_list>& list = columns_[size_t(c)].list;
        if (!list || !list->rows)
            continue;
        // Only fills into columns marked looked_up are used: if a list fills columns 3 and 4 and
        // only 3 is marked, column 4 keeps what its line was given.
        std::vector<std::pair<int, int>> shown_only;
        for (const auto& [from, to] : list->fills)
            if (to >= 0 && to < int(columns_.size()) && columns_[size_t(to)].looked_up)
                shown_only.emplace_back(from, to);
        if (shown_only.empty())
            continue;
        // Read at the first row that has a text and then reused, so a grid without entries in this
        // column never asks for the list.
        std::optional<std::vector<QStringList>> rows;
        for (int r = 0; r < rowCount(); ++r) {
            const QString text = cell(r, c).trimmed();
            if (text.isEmpty())
                continue;
            if (!rows)
                rows = list->rows();
            const int at = row_showing(*rows, list->shown, text);
            if (at < 0)
                continue;
            for (const auto& [from, to] : shown_only)
                if (cell(r, to).isEmpty())
                    set_cell(r, to, (*rows)[size_t(at)].value(from).trimmed());
        }
    }
}

void line_grid::set_fixed_rows(int rows)
{
    // Zero, or a negative number taken as zero, means a growing grid. With 5, a table of eight
    // rows is cut to its first five and one of three is filled up to five.
    fixed_rows_ = std::max(0, rows);
    if (fixed_rows_ > 0)
        setRowCount(std::min(rowCount(), fixed_rows_));
    keep_empty_last();
}

int line_grid::line_count() const
{
    // With fixed rows every row counts, even an empty one. Otherwise the last row is kept for the
    // next entry and left out.
    return fixed_rows_ > 0 ? rowCount() : std::max(0, rowCount() - 1);
}

void line_grid::keep_empty_last()
{
    const auto add_row = [this] {
        const bool was = filling_;
        filling_ = true;
        insertRow(rowCount());
        // Each cell gets an item at once, because QTableWidget treats a cell without one as
        // editable and a read_only column would then accept typing.
        for (int c = 0; c < columnCount(); ++c) {
            auto* i = new QTableWidgetItem;
            if (columns_[size_t(c)].read_only)
                i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            setItem(rowCount() - 1, c, i);
        }
        filling_ = was;
    };
    if (fixed_rows_ > 0) {
        while (rowCount() < fixed_rows_)
            add_row();
        return;
    }
    // Hidden columns are looked at too: a row whose only text is hidden is still a line and gets
    // an empty row after it.
    const auto row_empty = [this](int r) {
        for (int c = 0; c < columnCount(); ++c)
            if (!cell(r, c).isEmpty())
                return false;
        return true;
    };
    // Rows are only added here: several blank ones at the end all stay.
    if (rowCount() == 0 || !row_empty(rowCount() - 1))
        add_row();
}

void line_grid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F9 && currentColumn() >= 0 && currentColumn() < int(columns_.size())
        && columns_[size_t(currentColumn())].list && columns_[size_t(currentColumn())].list->f9_narrows) {
        // The text of the current cell becomes the narrowing; an empty cell lifts it.
        narrow_list(currentColumn(), cell(currentRow(), currentColumn()));
        return;
    }
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        QList<int> rows;
        for (const QModelIndex& i : selectionModel()->selectedRows())
            rows << i.row();
        if (rows.isEmpty() && currentRow() >= 0 && selectionModel()->isRowSelected(currentRow(), {}))
            rows << currentRow();
        // Removed from the bottom up, since each removal shifts the rows below it: with rows 2 and
        // 5 chosen, taking 2 first would turn 5 into 4.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int r : rows)
            if (fixed_rows_ == 0 && r < rowCount() - 1 && !(row_kept && row_kept(r))) {
                removeRow(r);
                // Set by hand because removing a row sends no cellChanged.
                changed_ = true;
            }
        // With rows chosen the key is used up here, even if none of them could be removed.
        if (!rows.isEmpty())
            return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace kavon::kit
