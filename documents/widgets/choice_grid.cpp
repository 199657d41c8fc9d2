/*
 * Shows an editable table whose cells are filled from per-column lists of choices, with a blank
 * row kept at the end for new input. A cell editor hands its text to enter_text, which runs
 * check_text and then stores the trimmed text in the cell. The same column declarations drive the
 * editor's drop-down, the check and the read-only flags, so set_choices affects later edits and
 * checks alike. Changes made through enter_text, append_row, set_rows and remove_current_row
 * restore the blank row and then emit rows_changed. Readers go through rows(), which leaves that
 * blank row out.
 */
#include "documents/widgets/choice_grid.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "kit/grid/cell_refusal.h"
#include "kit/grid/open_editors.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"

namespace kavon::documents {

namespace {

// The cell editor: an editable drop-down of the column's choices.
class choice_delegate : public QStyledItemDelegate {
public:
    explicit choice_delegate(choice_grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QWidget* box = make_editor(parent, index);
        kit::cell_refusal::remember_cell(box, index);
        return box;
    }

    QWidget* make_editor(QWidget* parent, const QModelIndex& index) const
    {
        // Runs before the column's choices are read, so a list refilled by this hook is the one
        // the editor shows.
        grid_->before_edit(index.column());
        const choice_grid::column& c = grid_->column_decl(index.column());
        auto* box = new refilling_combo(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        if (c.beside.isEmpty()) {
            box->addItems(c.choices);
        } else {
            // Two columns, each as wide as the cell's column; the cell takes
            // the first.
            auto* model = new QStandardItemModel(int(c.choices.size()), 2, box);
            for (int r = 0; r < c.choices.size(); ++r) {
                model->setItem(r, 0, new QStandardItem(c.choices.at(r)));
                // A second list shorter than the choices gives empty text here, since value(r)
                // tolerates an index past the end.
                model->setItem(r, 1, new QStandardItem(c.beside.value(r)));
            }
            model->setHorizontalHeaderLabels(c.list_captions);
            auto* view = new QTableView(box);
            view->verticalHeader()->hide();
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            box->setModel(model);
            box->setView(view);
            box->setModelColumn(0);
            const int width = grid_->columnWidth(index.column());
            view->setColumnWidth(0, width);
            view->setColumnWidth(1, width);
            view->setMinimumWidth(2 * width + 4);
        }
        box->setLayoutDirection(Qt::RightToLeft);
        if (c.longest > 0)
            box->lineEdit()->setMaxLength(c.longest);
        auto* completer = new QCompleter(c.choices, box);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setFilterMode(Qt::MatchStartsWith);
        box->setCompleter(completer);
        // Typing positions the list on the first choice that begins with the text.
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [box](const QString& typed) {
            const QString t = typed.trimmed();
            if (t.isEmpty())
                return;
            for (int i = 0; i < box->count(); ++i)
                if (box->itemText(i).startsWith(t)) {
                    // Choosing an index overwrites the edit line with the whole choice, so the
                    // typed text is put back afterwards. With the choices North, South and
                    // Southeast, typing "So" moves the list to index 1 while the line still reads
                    // "So". The box's own signals are held back meanwhile, and setText does not
                    // emit textEdited, so this handler is not entered again.
                    const QSignalBlocker block(box);
                    box->setCurrentIndex(i);
                    box->lineEdit()->setText(typed);
                    return;
                }
        });
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // Sets the text instead of an index, so a stored value missing from the list still appears
        // as it is.
        box->setEditText(index.data().toString());
    }

    // Stores through the grid's enter_text instead of writing to the model, so that trimming, the
    // choice check, locks and the blank row apply to typed input too. When the editor's holder is
    // going or its text was already refused, the cell keeps its old value.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (kit::cell_refusal::holder_going(editor) || refusal_.was_refused(editor))
            return;
        // A refusal's message runs while the view still holds the editor.
        refusal_.check([&] { return grid_->enter_text(index.row(), index.column(), static_cast<QComboBox*>(editor)->currentText()); });
    }

protected:
    // Leaving the cell with a text its column does not offer shows the
    // message and keeps the focus in the cell, the text kept.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A screen or grid being destroyed: the editor goes untaken.
        if (auto* going = qobject_cast<QWidget*>(object); going && kit::cell_refusal::holder_going(going))
            return false;
        auto* box = qobject_cast<QComboBox*>(object);
        const QModelIndex index = kit::cell_refusal::cell_of(box);
        // An empty result from the filter means the event was not settled there and goes on to the
        // standard delegate handling.
        if (box && index.isValid())
            if (const std::optional<bool> taken = refusal_.filter(
                    box, event, [&] { return grid_->check_text(index.column(), box->currentText().trimmed()); }))
                return *taken;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    choice_grid* grid_;
    // Shared by eventFilter and the const setModelData, which asks it whether the editor's text
    // was already refused.
    mutable kit::cell_refusal refusal_;
};

} // namespace

choice_grid::choice_grid(const QString& name, std::vector<column> columns, QWidget* parent)
    : QTableWidget(parent), columns_(std::move(columns))
{
    setObjectName(name);
    kit::quiet_at_teardown(*this);
    setLayoutDirection(Qt::RightToLeft);
    setColumnCount(int(columns_.size()));
    QStringList captions;
    for (const column& c : columns_)
        captions << c.caption;
    setHorizontalHeaderLabels(captions);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(22);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setItemDelegate(new choice_delegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    keep_blank_row();
}

// Must happen here, while columns_ still exists: the delegate is a child object destroyed later by
// the base class, and its callbacks reach into this grid.
choice_grid::~choice_grid() { kit::drop_open_editors(*this); }

// Replaces the lists alone: texts already in the cells are not checked again, and an open editor
// keeps the entries it was built with. The column index is not range-checked.
void choice_grid::set_choices(int column, const QStringList& choices, const QStringList& beside)
{
    columns_[size_t(column)].choices = choices;
    columns_[size_t(column)].beside = beside;
}

// Empty text passes even in a strict column, so a cell can be cleared. Otherwise a strict column
// needs an exact, case-sensitive match after trimming; other columns take anything.
bool choice_grid::acceptable(int column, const QString& text) const
{
    const QString t = text.trimmed();
    const choice_grid::column& c = columns_[size_t(column)];
    return t.isEmpty() || !c.strict || c.choices.contains(t);
}

bool choice_grid::check_text(int column, const QString& text)
{
    // A value the list held last does not offer is sought in the list as
    // stored now before it is refused.
    if (!acceptable(column, text))
        before_edit(column);
    if (!acceptable(column, text)) {
        msg_box(naming_box(current_login().invalid_value_message, columns_[size_t(column)].caption));
        return false;
    }
    return true;
}

// Returns false with the grid's cells untouched when the column is read-only, the cell is locked
// or the text is refused; those tests come before any row is added. A row past the end is created:
// row 4 in a grid of two rows adds rows 2, 3 and 4.
bool choice_grid::enter_text(int row, int column, const QString& text)
{
    if (columns_[size_t(column)].read_only)
        return false;
    // A cell without an item counts as unlocked.
    if (const QTableWidgetItem* locked = item(row, column); locked && !(locked->flags() & Qt::ItemIsEditable))
        return false;
    QString t = text.trimmed();
    if (!check_text(column, t))
        return false;
    if (columns_[size_t(column)].longest > 0)
        t = t.left(columns_[size_t(column)].longest);
    while (row >= rowCount())
        insertRow(rowCount());
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(t);
    keep_blank_row();
    emit rows_changed();
    return true;
}

// Cells without an item read as empty text. At most one blank row is dropped, and just from the
// end, so an index in the result equals the grid's row number; remove_current_row relies on this.
std::vector<QStringList> choice_grid::rows() const
{
    std::vector<QStringList> out;
    for (int r = 0; r < rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << (item(r, c) ? item(r, c)->text() : QString());
        out.push_back(cells);
    }
    if (!out.empty() && out.back().join(QString()).trimmed().isEmpty())
        out.pop_back();
    return out;
}

QStringList choice_grid::texts(int column) const
{
    QStringList out;
    for (const QStringList& r : rows())
        out << r.at(column);
    return out;
}

void choice_grid::set_rows(const std::vector<QStringList>& rows)
{
    // While this is set, append_row neither reuses a blank last row nor signals, so blank rows in
    // the input keep their place and listeners hear one rows_changed at the end. Three filled rows
    // give a grid of four, of which rows() returns three.
    filling_ = true;
    setRowCount(0);
    for (const QStringList& r : rows)
        append_row(r);
    filling_ = false;
    keep_blank_row();
    emit rows_changed();
}

void choice_grid::set_texts(const QStringList& texts)
{
    // Each text becomes a one-cell row, so it lands in column 0 and the other columns stay without
    // items.
    std::vector<QStringList> rows;
    for (const QString& t : texts)
        rows.push_back({t});
    set_rows(rows);
}

void choice_grid::append_row(const QStringList& cells)
{
    // The new row goes in place of the blank row at the end.
    int r = rowCount();
    if (r > 0 && !filling_) {
        bool blank = true;
        for (int c = 0; c < columnCount(); ++c)
            blank = blank && (!item(r - 1, c) || item(r - 1, c)->text().trimmed().isEmpty());
        if (blank)
            --r;
    }
    if (r >= rowCount())
        insertRow(r);
    // Surplus texts are ignored, and a short list leaves the remaining cells as they were.
    for (int c = 0; c < columnCount() && c < cells.size(); ++c) {
        auto* cell = new QTableWidgetItem(cells.at(c));
        if (columns_[size_t(c)].read_only)
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        setItem(r, c, cell);
    }
    if (!filling_) {
        keep_blank_row();
        emit rows_changed();
    }
}

void choice_grid::remove_current_row()
{
    const int r = currentRow();
    // The blank last row cannot be removed: with three filled rows rows() has size 3, so current
    // row 3 is turned away. Without a removable_ callback the other rows may all go.
    if (r < 0 || r >= int(rows().size()) || (removable_ && !removable_(r)))
        return;
    removeRow(r);
    keep_blank_row();
    emit rows_changed();
}

void choice_grid::lock_row(int row)
{
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* cell = item(row, c);
        // The editable flag lives on the item, so an empty cell needs one before it can be locked.
        // enter_text then refuses the cell as well, whereas removal of the row is decided by
        // removable_.
        if (!cell) {
            cell = new QTableWidgetItem;
            setItem(row, c, cell);
        }
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    }
}

void choice_grid::keep_blank_row()
{
    if (filling_)
        return;
    const int last = rowCount() - 1;
    // An empty grid has last at -1 and counts as not blank, so it gets its first row here. An
    // existing blank last row is left alone, which makes repeated calls harmless.
    bool blank = last >= 0;
    for (int c = 0; blank && c < columnCount(); ++c)
        blank = !item(last, c) || item(last, c)->text().trimmed().isEmpty();
    if (!blank)
        insertRow(rowCount());
}

void choice_grid::keyPressEvent(QKeyEvent* event)
{
    // While a cell is being edited, Delete is left to the base class instead of removing the row.
    if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        remove_current_row();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace kavon::documents
