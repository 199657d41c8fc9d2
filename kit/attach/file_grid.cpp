/*
 * Shows a document's attached files in a table and stores, deletes, copies out and opens them.
 * set_owner builds the store for one owner, reload reads the files from it, and fill rebuilds the
 * rows; a click goes through on_clicked to the row's action. What the user typed lives in the
 * cells alone until store_row saves it, so code that rebuilds an edited grid first collects the
 * cells and goes through refill_typed. read_only_, blank_rows_ and the tick columns decide how
 * many rows are shown and how file_number maps a row to a stored file.
 */
#include "kit/attach/file_grid.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QCoreApplication>
#include <QComboBox>
#include <QCursor>
#include <QTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>

#include "database/db_error.h"
#include "database/whole_file.h"
#include "kit/grid/grid_positions.h"
#include "kit/grid/open_editors.h"
#include "kit/record/record_prompts.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/files/safe_open.h"
#include "services/data/text_helpers.h"

namespace kavon::kit {

const QString file_grid::path_missing = QStringLiteral(" مسير مشخص نشده است ....  ");
// Also opens the message for a file that exists but could not be read; store_row then adds the
// reason after it.
const QString file_grid::path_wrong = QStringLiteral("  مسير بطور صحيح مشخص نشده است ....  ");
const QString file_grid::not_a_file = QStringLiteral("  لطفا فايلي را مشخص نماييد ....  ");
// Shown for a null content, by the grid and by the free functions copy_stored_file and
// open_stored_file.
const QString file_grid::nothing_stored = QStringLiteral(" اطلاعاتي در بانك اطلاعاتي ذخيره نگرديده است ");
const QString file_grid::copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");
const QString file_grid::copied = QStringLiteral(" ذخيره بر روي كامپيوتر انجام گرديد به نام ");
const QString file_grid::open_failed =
    QStringLiteral(" امكان باز كردن فايل وجود ندارد .... برنامه اي براي باز كردن اين نوع فايل تعريف نشده است ");
const QString file_grid::program_refused =
    QStringLiteral(" اين فايل يک برنامه اجرايي است و براي امنيت سيستم اجرا نميگردد ");
const QString file_grid::delete_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه");
const QString file_grid::replace_question =
    QStringLiteral(" فايلي به همين نام در اين محل وجود دارد . آيا جايگزين گردد ..... ادامه ");

namespace {
// An attached file read whole; larger files are refused with the reason.
constexpr qint64 largest_file = qint64(512) * 1024 * 1024;
// The least number of rows in an editable grid while blank_rows_ is 0.
constexpr int shown_rows = 20;
// The longest path the attachment table holds.
constexpr int longest_path = 1000;

// A path reads left to right inside the right-to-left grid, shown and
// typed, and keeps to what the table holds.
class path_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->direction = Qt::LeftToRight;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // Elided at the left, a long path still shows its end, where the file name is.
        option->textElideMode = Qt::ElideLeft;
        option->features &= ~QStyleOptionViewItem::WrapText;
    }
    // The chooser's button "..." at the cell's end, the path beside it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The delegate is created with the grid as its parent, and that is how it reaches the
        // grid's settings. With no button, or in a read-only grid, the cell is painted as usual.
        auto* grid = qobject_cast<file_grid*>(parent());
        if (!grid || !grid->has_path_button() || grid->read_only()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect button = file_grid::path_button_rect(option.rect);
        QStyleOptionViewItem text = option;
        // The text starts just right of the button, so the two never overlap.
        text.rect.setLeft(button.right() + 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton face;
        face.rect = button;
        face.text = QStringLiteral("...");
        face.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &face, painter, widget);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Takes the mouse release over the drawn button before the view's own handling.
        // path_button_rect gives the same rectangle that paint used, so the area that reacts is
        // the area that is seen.
        auto* grid = qobject_cast<file_grid*>(parent());
        if (grid && grid->has_path_button() && !grid->read_only() && event->type() == QEvent::MouseButtonRelease
            && file_grid::path_button_rect(option.rect).contains(static_cast<QMouseEvent*>(event)->pos())) {
            grid->choose_into_path(index.row());
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The editor would otherwise take the right-to-left direction of the grid it sits in.
        editor->setLayoutDirection(Qt::LeftToRight);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(longest_path);
            add_chooser(line, index);
        }
        return editor;
    }

private:
    // The grid's path button: the chooser's file goes into the cell, and
    // into the editor when it is still open so that leaving it keeps it.
    void add_chooser(QLineEdit* line, const QModelIndex& index) const
    {
        // parent() is the delegate's parent, the grid; createEditor's argument of the same name is
        // the widget that holds the editor.
        auto* grid = qobject_cast<file_grid*>(parent());
        if (!grid || !grid->has_path_button())
            return;
        QAction* choose = line->addAction(line->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
        choose->setObjectName(QStringLiteral("choose_file"));
        choose->setToolTip(QStringLiteral("انتخاب فايل"));
        // The chooser is a dialog, and the row may go or the editor may close before the handler
        // is done. The persistent index follows its cell and turns invalid when the cell is
        // removed; the QPointer turns null when the editor is deleted.
        const QPersistentModelIndex at(index);
        const QPointer<QLineEdit> editor(line);
        QObject::connect(choose, &QAction::triggered, grid, [grid, at, editor] {
            if (!at.isValid())
                return;
            const QString chosen = grid->choose_into_path(at.row());
            if (!chosen.isEmpty() && editor)
                editor->setText(chosen);
        });
    }
};
} // namespace

// Sets up the columns, the path delegate and the click handler, then fills in blank rows; until
// set_owner is called there is no store behind them.
file_grid::file_grid(const QString& name, QWidget* parent) : QTableWidget(0, column_count, parent)
{
    setObjectName(name);
    quiet_at_teardown(*this);
    setLayoutDirection(Qt::RightToLeft);
    setHorizontalHeaderLabels({QStringLiteral("جستجو"), QStringLiteral("مسير"), QStringLiteral("توضيحات"),
                               QStringLiteral("ذخيره"), QStringLiteral("حذف"), QStringLiteral("كپي روي كامپيوتر"),
                               QStringLiteral("اجرا")});
    // Stands in the same order as the captions and the column numbers. The field name goes under
    // UserRole, so a column can be found without relying on its caption.
    const char* const fields[] = {"seek", "path", "desc", "save", "delete", "antaghal", "run"};
    for (int c = 0; c < column_count; ++c)
        horizontalHeaderItem(c)->setData(Qt::UserRole, QLatin1String(fields[c]));
    horizontalHeader()->setSectionResizeMode(path, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(desc, QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::cellClicked, this, &file_grid::on_clicked);
    // The view does not take ownership of a column's delegate; having the grid as parent gets it
    // deleted.
    setItemDelegateForColumn(path, new path_delegate(this));
    fill({}, shown_rows);
}

// The body runs before the members and the QTableWidget base are destroyed, so the editors are
// dealt with while the grid is still complete.
file_grid::~file_grid() { drop_open_editors(*this); }

// Asks document_source_ anew at each call and hands its answer to the store before use. It
// dereferences store_, so callers check that first.
store::file_store& file_grid::current_store()
{
    if (document_source_)
        store_->carry(document_source_());
    return *store_;
}

void file_grid::set_owner(connection* conn, const store::attachment_owner& owner,
                          const std::vector<store::file_companion>& companions)
{
    // The store was built from the former connection and owner, so it goes before either changes.
    store_.reset();
    conn_ = conn;
    owner_ = owner;
    // With no connection or an unnamed owner store_ stays empty: the grid shows no files, and
    // storing and deleting are turned down.
    if (conn_ && owner_.named()) {
        store_ = std::make_unique<store::file_store>(*conn_, owner_);
        for (const store::file_companion& c : companions)
            store_->add_companion(c);
    }
    reload();
}

// Reads the files again and rebuilds the rows, dropping whatever was typed and not stored. When
// the read fails the error is reported and the grid is filled as if there were no files.
void file_grid::reload(bool close_gaps)
{
    std::vector<store::attached_file> files;
    if (store_) {
        try {
            // close_gaps counts in an editable grid alone; a read-only one passes false.
            files = (document_on_showing_ ? current_store() : *store_).files(!read_only_ && close_gaps);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
    if (read_only_) {
        // numbers_ runs parallel to the rows shown, since filtering breaks the match between row
        // and number. Files 0, 1 and 2 with a filter of 0 and 2 give {0, 2}, so row 1 stands for
        // file 2.
        numbers_.clear();
        std::vector<store::attached_file> shown;
        for (const store::attached_file& f : files)
            if (!filter_ || filter_->contains(f.radif)) {
                numbers_.push_back(f.radif);
                shown.push_back(f);
            }
        fill(shown, 0);
        return;
    }
    // Three files with blank_rows_ at 1 give 4 rows. With blank_rows_ at 0 they give 20, and 25
    // files give 25.
    fill(files, blank_rows_ > 0 ? int(files.size()) + blank_rows_ : shown_rows);
}

void file_grid::set_read_only(bool on)
{
    // The seek column has a second reason to be hidden, the path button taking its place, so
    // leaving read-only mode does not by itself bring it back. set_path_button applies the same
    // rule.
    for (const int c : {int(seek), int(path), int(save), int(remove)})
        setColumnHidden(c, on || (c == seek && path_button_ && !seek_kept_));
    // Saved on the change from editable to read-only alone. A second call with `on` would
    // otherwise save NoEditTriggers and the grid could not be edited again.
    if (on && !read_only_)
        edit_triggers_ = editTriggers();
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers : edit_triggers_);
    // Set before reload, which reads it, as does fill.
    read_only_ = on;
    reload();
}

// The filter takes effect in a read-only grid; no value means that all files are shown.
void file_grid::set_file_filter(std::optional<QVector<int>> radifs)
{
    filter_ = std::move(radifs);
    reload();
}

// Gives the number under which the row's file is stored, or -1 for none. A read-only grid looks it
// up in numbers_, a ticked one reads the number cell, which is blank for a row not yet stored, and
// in any other grid the row is the number.
int file_grid::file_number(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    if (read_only_)
        return row < int(numbers_.size()) ? numbers_[size_t(row)] : -1;
    if (has_tick_column()) {
        bool ok = false;
        const int stored = item(row, number) ? item(row, number)->text().toInt(&ok) : -1;
        return ok ? stored : -1;
    }
    return row;
}

// Turning the columns off discards their cells, ticks included. Turning them on adds columns with
// neither header nor cells: the headers are made here, the cells by reload.
void file_grid::set_tick_column(bool on)
{
    setColumnCount(on ? int(ticked_count) : int(column_count));
    if (on) {
        const QString captions[] = {QStringLiteral("انتخاب"), QStringLiteral("رديف")};
        const char* const fields[] = {"select", "radif"};
        for (int c = tick; c < ticked_count; ++c) {
            auto* header = new QTableWidgetItem(captions[c - tick]);
            header->setData(Qt::UserRole, QLatin1String(fields[c - tick]));
            setHorizontalHeaderItem(c, header);
        }
    }
    reload();
}

bool file_grid::ticked(int row) const
{
    return has_tick_column() && item(row, tick) && item(row, tick)->checkState() == Qt::Checked;
}

void file_grid::set_ticked(int row, bool on)
{
    if (has_tick_column() && item(row, tick))
        item(row, tick)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void file_grid::tick_all(bool on)
{
    // Rows with a blank path are left as they are, whether ticking or unticking.
    for (int r = 0; r < rowCount(); ++r)
        if (!row_path(r).trimmed().isEmpty())
            set_ticked(r, on);
    if (rowCount() > 0)
        setCurrentCell(0, currentColumn() < 0 ? int(path) : currentColumn());
}

// A negative row stands for the first one. The trimmed text goes into each row, blank ones
// included, and replaces the descriptions there.
void file_grid::copy_description(int row)
{
    if (rowCount() == 0)
        return;
    const QString text = row_desc(row < 0 ? 0 : row).trimmed();
    for (int r = 0; r < rowCount(); ++r)
        set_row_desc(r, text);
    setCurrentCell(0, desc);
}

void file_grid::set_blank_rows(int blank)
{
    // A negative count is taken as 0, which brings back the fixed least number of rows.
    blank_rows_ = std::max(0, blank);
    reload();
}

namespace {

// The description cell's editor: an editable list of the offered entries.
// F9 narrows the list to the entries containing the typed text (all again
// for a blank text) and opens it; closing the list ends the narrowing.
class narrowing_box : public QComboBox {
public:
    narrowing_box(QStringList entries, QWidget* parent) : QComboBox(parent), entries_(std::move(entries))
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        addItems(entries_);
        // Key presses reach the line edit inside the box, not the box itself, so F9 is caught with
        // a filter there.
        lineEdit()->installEventFilter(this);
    }
    void narrow()
    {
        // Kept untrimmed, since refilling the list also replaces the text in the box. With entries
        // "Invoice" and "Letter", typing "let" leaves "Letter" in the list and "let" in the box.
        const QString typed = currentText();
        const QString part = typed.trimmed();
        QStringList shown;
        for (const QString& e : entries_)
            if (part.isEmpty() || e.contains(part, Qt::CaseInsensitive))
                shown << e;
        fill(shown, typed);
        narrowed_ = true;
        showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        // The row picked in the list is taken after it closed: the whole
        // list comes back once the pick is in the box.
        if (narrowed_) {
            narrowed_ = false;
            // With `this` as its context the call is dropped when the box is deleted first, as
            // happens to an editor that closes together with its list.
            QTimer::singleShot(0, this, [this] { fill(entries_, currentText()); });
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
            narrow();
            return true;
        }
        return QComboBox::eventFilter(watched, event);
    }

private:
    void fill(const QStringList& items, const QString& typed)
    {
        clear();
        addItems(items);
        // Comes last because clearing the list and adding entries both change the text in the box.
        setEditText(typed);
    }
    QStringList entries_;
    bool narrowed_ = false;
};

class desc_delegate : public QStyledItemDelegate {
public:
    desc_delegate(std::function<QStringList()> choices, QString caption, int longest, QObject* parent)
        : QStyledItemDelegate(parent), choices_(std::move(choices)), caption_(std::move(caption)), longest_(longest)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The choices are asked for each time an editor opens, so the list is as current as the
        // callback makes it. The callback must hold a function, as an empty one throws when
        // called.
        auto* box = new narrowing_box(choices_(), parent);
        if (!caption_.isEmpty())
            box->setToolTip(caption_);
        // A `longest` of 0 or less sets no limit.
        if (longest_ > 0)
            box->lineEdit()->setMaxLength(longest_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Sets the text rather than looking for an entry, so a description that is not in the list
        // is shown and kept too.
        static_cast<QComboBox*>(editor)->setEditText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    std::function<QStringList()> choices_;
    QString caption_;
    int longest_ = 0;
};

} // namespace

void file_grid::set_desc_choices(std::function<QStringList()> choices, const QString& caption, int longest)
{
    setItemDelegateForColumn(desc, new desc_delegate(std::move(choices), caption, longest, this));
}

void file_grid::report_position(bool on)
{
    // The callback reads the grid at the time of the report; the row counts from 0 and is -1 with
    // no current cell.
    positions_.turn(on, this, [this] { return std::pair(currentRow(), rowCount()); });
}

void file_grid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    // The toolbar shows the grid the user works in.
    positions_.moved(true);
}

void file_grid::keyPressEvent(QKeyEvent* event)
{
    if (enter_as_tab_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // The Tab is sent to the grid as an event of its own, so it takes the path of a real Tab
        // press. Its key is neither Return nor Enter, so this branch is not entered twice.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, event->modifiers());
        QCoreApplication::sendEvent(this, &tab);
        return;
    }
    // Ctrl must be the one modifier held. When the row cannot be removed the key goes on to the
    // table's usual handling.
    if (rows_removable_ && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier &&
        remove_grid_row(currentRow()))
        return;
    QTableWidget::keyPressEvent(event);
}

// Takes the row out of the grid and moves the later ones up; the store is not touched. Grids with
// tick columns are turned down because refill_typed puts marks back by row position, and after a
// removal they would land on the wrong rows.
bool file_grid::remove_grid_row(int row)
{
    if (!rows_removable_ || read_only_ || has_tick_column() || row < 0 || row >= rowCount())
        return false;
    std::vector<store::attached_file> rows;
    int used = 0;   // the rows up to the last one holding a path
    for (int r = 0; r < rowCount(); ++r) {
        if (r == row)
            continue;
        rows.push_back({int(rows.size()), row_path(r), row_desc(r)});
        if (!rows.back().path.trimmed().isEmpty())
            used = int(rows.size());
    }
    // Keeps blank_rows_ rows free after the last path. With three paths, one blank row and
    // blank_rows_ at 1, removing the blank row leaves 3 rows with 3 in use, so max(3, 3 + 1)
    // brings it back.
    refill_typed(rows, blank_rows_ > 0 ? std::max(int(rows.size()), used + blank_rows_) : shown_rows);
    setCurrentCell(std::min(row, rowCount() - 1), path);
    return true;
}

// With the button on, the seek cells lose their "..." and on_clicked ignores them, even where
// seek_kept leaves the column visible. fill chooses the same text for new rows.
void file_grid::set_path_button(bool on, bool seek_kept)
{
    path_button_ = on;
    seek_kept_ = on && seek_kept;
    setColumnHidden(seek, read_only_ || (on && !seek_kept));
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* cell = item(r, seek))
            cell->setText(on ? QString() : QStringLiteral("..."));
}

QRect file_grid::path_button_rect(const QRect& cell)
{
    // At the cell's left, the end of a right-to-left row.
    const int width = std::min(cell.width() / 2, std::max(24, cell.height()));
    return QRect(cell.left(), cell.top(), width, cell.height()).adjusted(1, 1, -1, -1);
}

// Returns the path as it was put into the cell, so an open editor can be given the same text. A
// cancelled dialog gives an empty string and leaves the cell alone.
QString file_grid::choose_into_path(int row)
{
    if (row < 0 || row >= rowCount())
        return {};
    const QString chosen = pick_attachment_file(window());
    if (chosen.isEmpty())
        return {};
    // This local hides the column constant `path` until the end of the method.
    const QString path = fix_yeh_in_file_name(fix_yeh_in_path(chosen));
    set_row_path(row, path);
    return path;
}

// Throws away all cells and builds new ones, so typed text and ticks are lost unless the caller
// has kept them, as refill_typed does. There are as many rows as files, or `least_rows` when that
// is more.
void file_grid::fill(const std::vector<store::attached_file>& files, int least_rows)
{
    // One report for the refilled grid, not one per step of it.
    positions_.hold(true);
    setRowCount(0);
    const int rows = std::max(int(files.size()), least_rows);
    setRowCount(rows);
    // Indexed by column number, the two tick columns included, so a new column needs its entry
    // here at the same place.
    const QString buttons[] = {path_button_ ? QString() : QStringLiteral("..."), QString(), QString(), QStringLiteral("ذخيره"),
                               QStringLiteral("حذف"), QStringLiteral("كپي"), QStringLiteral("اجرا"), QString(), QString()};
    const int columns = columnCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem(buttons[c]);
            if (c != path && c != desc) {
                // Without ItemIsEditable these cells act as buttons; path and description keep the
                // default flags and can be typed in.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setTextAlignment(Qt::AlignCenter);
            }
            if (c == tick) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            setItem(r, c, item);
        }
        if (r < int(files.size())) {
            item(r, path)->setText(files[size_t(r)].path);
            item(r, desc)->setText(files[size_t(r)].attach);
            if (columns > number)
                item(r, number)->setText(QString::number(files[size_t(r)].radif));
        }
    }
    if (rows > 0)
        setCurrentCell(0, read_only_ ? int(desc) : int(path));
    positions_.hold(false);
    positions_.moved();
}

// Fills the grid again while keeping ticks and stored numbers. They are matched by row position,
// so a caller must leave the existing rows in their places and add new ones at the end.
void file_grid::refill_typed(const std::vector<store::attached_file>& rows, int least_rows)
{
    const bool marked = has_tick_column();
    std::vector<std::pair<bool, QString>> marks;
    for (int r = 0; marked && r < rowCount(); ++r)
        marks.emplace_back(ticked(r), item(r, number) ? item(r, number)->text() : QString());
    fill(rows, least_rows);
    for (int r = 0; marked && r < rowCount(); ++r) {
        const bool kept = r < int(marks.size());
        set_ticked(r, kept && marks[size_t(r)].first);
        // Overwrites the number fill took from `radif`, which is just a running row count here. A
        // row past the former ones gets a blank, and file_number then gives -1 for it.
        item(r, number)->setText(kept ? marks[size_t(r)].second : QString());
    }
}

// Adds the paths after the last row that holds one, or after all rows when `after_every_row` is
// set. With 20 rows and paths in the first 3 they start at row 3, otherwise at row 20. Blank rows
// between used ones stay.
void file_grid::add_listed_rows(const QStringList& paths, bool after_every_row)
{
    int used = rowCount();
    while (!after_every_row && used > 0 && row_path(used - 1).trimmed().isEmpty())
        --used;
    std::vector<store::attached_file> rows;
    for (int r = 0; r < used; ++r)
        rows.push_back({r, row_path(r), row_desc(r)});
    for (const QString& p : paths)
        rows.push_back({int(rows.size()), p, QString()});
    refill_typed(rows, blank_rows_ > 0 ? int(rows.size()) + blank_rows_ : shown_rows);
}

// With no callback set, changes are allowed.
bool file_grid::may_change() const { return !may_change_ || may_change_(); }

// Covers a grid that has a connection but whose owner is not named yet, so that set_owner made no
// store. With no connection or no message set it returns false, and the callers then stop at their
// own check of store_ without a word.
bool file_grid::refused_unnamed()
{
    if (store_ || !conn_ || unnamed_refusal_.isEmpty())
        return false;
    show_message(unnamed_refusal_);
    setFocus();
    return true;
}

QString file_grid::row_path(int row) const { return item(row, path) ? item(row, path)->text() : QString(); }
void file_grid::set_row_path(int row, const QString& text)
{
    if (item(row, path))
        item(row, path)->setText(text);
}
QString file_grid::row_desc(int row) const { return item(row, desc) ? item(row, desc)->text() : QString(); }
void file_grid::set_row_desc(int row, const QString& text)
{
    if (item(row, desc))
        item(row, desc)->setText(text);
}

void file_grid::on_clicked(int row, int column)
{
    // A read-only grid still lets files be copied out and opened.
    if (read_only_ && column != copy_out && column != run)
        return;
    switch (column) {
    case seek:
        if (seek_enabled_ && !path_button_)
            choose_file(row);
        break;
    case path:
        // The path cell's button shows in its editor, opened by one click
        // beside the button drawn in the cell (the button chooses).
        if (path_button_ && item(row, path)
            && !path_button_rect(visualItemRect(item(row, path))).contains(viewport()->mapFromGlobal(QCursor::pos())))
            editItem(item(row, path));
        break;
    case save: store_row(row); break;
    case remove: delete_row(row); break;
    case copy_out: {
        const QString folder = pick_folder(window());
        if (!folder.isEmpty())
            copy_row_to(row, folder);
        break;
    }
    case run: open_row(row); break;
    default: break;
    }
}

// Writes the path as it was picked, unlike choose_into_path, which converts it first.
void file_grid::choose_file(int row)
{
    if (read_only_)
        return;
    const QString chosen = pick_attachment_file(window());
    if (!chosen.isEmpty())
        set_row_path(row, chosen);
}

// Stores one row, through the hook when there is one and otherwise by reading the named file into
// the store. It returns true once the row is stored and does not reload, so text typed in other
// rows stays.
bool file_grid::store_row(int row)
{
    if (read_only_)
        return false;
    if (store_hook_) {
        // On the hook's way neither may_change nor the checks on the file below are run: the hook
        // gets the path and description as typed and its outcome decides.
        if (!store_ || row < 0 || row >= rowCount())
            return false;
        store::save_outcome outcome;
        try {
            outcome = store_hook_(row, row_path(row), row_desc(row));
        } catch (const db_error& e) {
            report_db_error(e);
            return false;
        }
        if (!outcome.ok()) {
            if (!outcome.message.isEmpty())
                show_message(outcome.message);
            setFocus();
            return false;
        }
        // The row keeps what was typed; stored on the last row, the next
        // blank row follows.
        if (blank_rows_ > 0 && row == rowCount() - 1) {
            const int kept = currentRow();
            const QString typed_path = row_path(row), typed_desc = row_desc(row);
            std::vector<store::attached_file> files;
            for (int r = 0; r < rowCount(); ++r)
                files.push_back({r, row_path(r), row_desc(r)});
            refill_typed(files, rowCount() + 1);
            setCurrentCell(kept, path);
        }
        if (has_tick_column() && item(row, number))
            item(row, number)->setText(QString::number(outcome.key.isValid() ? outcome.key.toInt() : row));
        show_notice_text(record::texts::saved);
        return true;
    }
    if (!read_only_ && refused_unnamed())
        return false;
    if (!store_ || row < 0 || row >= rowCount() || !may_change())
        return false;
    const QString file = row_path(row).trimmed();
    const QFileInfo info(file);
    QString refusal;
    // The first reason that applies is shown, and the file is read when none does. An empty path
    // is tested first, as it would also count as a file that does not exist.
    if (file.isEmpty())
        refusal = path_missing;
    else if (!info.exists())
        refusal = path_wrong;
    else if (info.isDir())
        refusal = not_a_file;
    QByteArray bytes;
    QString reason;
    if (refusal.isEmpty() && !read_bounded_file(file, largest_file, bytes, &reason))
        refusal = path_wrong + QStringLiteral("\r") + reason;
    if (!refusal.isEmpty()) {
        show_message(refusal);
        setFocus();
        return false;
    }
    // The file has been read whole by now, so a file that cannot be read never reaches the
    // database. The row itself serves as the file's number.
    try {
        // Refused when another document stands at the owner's number now.
        if (const QString refused = current_store().put(row, file, row_desc(row), bytes, {}); !refused.isEmpty()) {
            show_message(refused);
            setFocus();
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice_text(record::texts::saved);
    return true;
}

// The question comes last in the condition, so the user is not asked about a deletion that would
// be turned down anyway. may_delete_, when set, takes the place of may_change.
bool file_grid::delete_row(int row)
{
    if (!read_only_ && refused_unnamed())
        return false;
    if (read_only_ || !store_ || row < 0 || !(may_delete_ ? may_delete_() : may_change()) ||
        !(delete_asks_itself_ || ask_question(delete_question)))
        return false;
    try {
        if (delete_hook_) {
            const store::save_outcome outcome = delete_hook_(row);
            if (!outcome.ok()) {
                if (!outcome.message.isEmpty())
                    show_message(outcome.message);
                return false;
            }
        } else if (const QString refused = current_store().remove(row, {}); !refused.isEmpty()) {
            show_message(refused);
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // A negative rows_after_delete_ means the usual reload. Otherwise the grid shows just the
    // files that are left, or that many blank rows when there are none.
    if (rows_after_delete_ < 0) {
        reload();
        return true;
    }
    std::vector<store::attached_file> files;
    try {
        files = current_store().files(true);
    } catch (const db_error& e) {
        // The file is already deleted, so a failed read is reported but the method still returns
        // true, with blank rows shown.
        report_db_error(e);
    }
    fill(files, files.empty() ? rows_after_delete_ : 0);
    return true;
}

// `stored` is set whenever the record is found, even when its content is missing. The callers use
// it to tell a file without content from a row that was never stored.
std::optional<QByteArray> file_grid::stored_bytes(int row, std::optional<store::attached_file>& stored) const
{
    const int number = file_number(row);
    if (!store_ || number < 0)
        return std::nullopt;
    std::optional<QByteArray> bytes;
    try {
        stored = store_->file(number);
        bytes = store_->data(number);
    } catch (const db_error& e) {
        report_db_error(e);
        return std::nullopt;
    }
    // A file of no bytes is a file; only a missing content is nothing.
    if (!stored || !bytes || bytes->isNull())
        return std::nullopt;
    return bytes;
}

// Writes the bytes into the folder and returns the full path written. Empty means that nothing was
// copied; a notice says why, except when the user declines to replace a file.
QString copy_stored_file(const QByteArray& bytes, const QString& stored_path, const QString& folder,
                         const QString& fallback)
{
    if (bytes.isNull()) {
        show_notice_text(file_grid::nothing_stored);
        return {};
    }
    const QString target = copy_target(folder.trimmed(), stored_path, fallback);
    if (!QFileInfo(folder.trimmed()).isDir()) {
        show_notice_text(file_grid::copy_failed);
        return {};
    }
    if (QFileInfo::exists(target) && !ask_question(file_grid::replace_question))
        return {};
    if (!write_whole_file(target, bytes)) {
        show_notice_text(file_grid::copy_failed);
        return {};
    }
    show_notice_text(file_grid::copied + path_in_text(target));
    return target;
}

bool open_stored_file(const QString& stored_path, const QByteArray& bytes)
{
    if (bytes.isNull()) {
        show_notice_text(file_grid::nothing_stored);
        return false;
    }
    // Only the stored bytes are opened: a path on this computer is never run.
    switch (safe_open(stored_path.section(u'\\', -1), bytes)) {
    case open_result::opened: return true;
    case open_result::refused_program: show_message(file_grid::program_refused); return false;
    case open_result::failed: show_message(file_grid::open_failed); return false;
    }
    return false;
}

QString file_grid::copy_row_to(int row, const QString& folder)
{
    std::optional<store::attached_file> stored;
    const std::optional<QByteArray> bytes = stored_bytes(row, stored);
    if (!bytes) {
        // Silent for a row never stored in a grid that has unstored_open_ set; in the other cases
        // the notice is shown.
        if (stored || !unstored_open_)
            show_notice_text(nothing_stored);
        return {};
    }
    // The fallback name counts from 1: file number 0 gives "attachment_1".
    return copy_stored_file(*bytes, stored->path, folder, QStringLiteral("attachment_%1").arg(file_number(row) + 1));
}

bool file_grid::open_row(int row)
{
    std::optional<store::attached_file> stored;
    const std::optional<QByteArray> bytes = stored_bytes(row, stored);
    if (!bytes) {
        // A row with no record goes to the hook, whose answer is returned. A record without
        // content does not, and neither does a row in a grid without the hook: there a read-only
        // grid shows the notice and an editable one just returns false.
        if (!stored && unstored_open_)
            return unstored_open_(row);
        if (read_only_)
            show_notice_text(nothing_stored);
        return false;
    }
    return open_stored_file(stored->path, *bytes);
}

} // namespace kavon::kit
