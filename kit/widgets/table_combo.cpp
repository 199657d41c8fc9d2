/*
 * Shows rows of several columns in a combo box's list and finds the row a typed text stands for.
 * set_rows fills rows_ and the model in the same order, so a row number found in one holds in the
 * other. find_while_typing and position_while_typing are two ways of reacting to typing, the
 * second moving the list through position_on.
 */
#include "kit/widgets/table_combo.h"

#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include "database/same_text.h"
#include "kit/grid/code_direction.h"
#include "services/data/text_helpers.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

int row_showing(const std::vector<QStringList>& rows, int shown, const QString& text)
{
    const QString t = trim_blanks(text);
    if (t.isEmpty())
        return -1;
    // An exact match anywhere goes before a folded one: with an Arabic kaf in row 0 and a Persian
    // kaf in row 1, the Persian spelling gives 1. A row too short for the column counts as an
    // empty cell.
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].value(shown).trimmed() == t)
            return int(r);
    for (size_t r = 0; r < rows.size(); ++r)
        if (same_text(rows[r].value(shown), t))
            return int(r);
    return -1;
}

table_combo::table_combo(const QStringList& captions, int shown_column, QWidget* parent)
    : refilling_combo(parent), model_(new QStandardItemModel(0, int(captions.size()), this)), view_(new QTableView(this)),
      shown_(shown_column)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    model_->setHorizontalHeaderLabels(captions);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->setLayoutDirection(Qt::RightToLeft);
    view_->setItemDelegate(new code_direction_delegate(view_));
    mark_drop_down(view_);
    setModel(model_);
    setView(view_);
    setModelColumn(shown_);
    // The shown column takes the room the others leave.
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would overwrite it, and setModel and setView,
    // which give the header its columns.
    view_->horizontalHeader()->setSectionResizeMode(shown_column, QHeaderView::Stretch);
    // A single column needs no captions over it.
    view_->horizontalHeader()->setVisible(captions.size() > 1);
    view_->setMinimumWidth(captions.size() > 1 ? 320 : 0);
}

void table_combo::set_rows(const std::vector<QStringList>& rows)
{
    const QString typed = currentText();
    const QSignalBlocker block(this);
    rows_ = rows;
    model_->removeRows(0, model_->rowCount());
    for (const QStringList& r : rows) {
        QList<QStandardItem*> cells;
        for (int c = 0; c < model_->columnCount(); ++c) {
            auto* cell = new QStandardItem(r.value(c).trimmed());
            cell->setEditable(false);
            cells << cell;
        }
        model_->appendRow(cells);
    }
    // Filling an empty combo can make its first row current and put that row's text in the box;
    // both are undone here, with the combo's signals still blocked.
    setCurrentIndex(-1);
    setEditText(typed);
}

int table_combo::row_count() const { return model_->rowCount(); }

QStringList table_combo::row(int at) const
{
    QStringList out;
    for (int c = 0; c < model_->columnCount(); ++c)
        out << model_->index(at, c).data().toString();
    return out;
}

int table_combo::row_of(const QString& text) const
{
    const QString t = trim_blanks(text);
    // Tells rows with the same text apart: if rows 1 and 4 both show it and 4 was chosen, the
    // answer is 4, where row_showing would give 1.
    if (!t.isEmpty() && currentIndex() >= 0 && itemText(currentIndex()) == t)
        return currentIndex();
    return row_showing(rows_, shown_, t);
}

void table_combo::find_while_typing()
{
    auto* c = new QCompleter(model_, this);
    c->setCompletionColumn(shown_);
    c->setFilterMode(Qt::MatchContains);
    c->setCaseSensitivity(Qt::CaseInsensitive);
    c->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(c);
}

void table_combo::position_while_typing()
{
    // No completion of the typed text: the text left in the box is checked
    // as typed.
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) { position_on(typed); });
    // The hook set earlier is kept and runs first, so position_on works on the rows it may have
    // refilled.
    popup_shown = [this, shown = std::move(popup_shown)] {
        if (shown)
            shown();
        position_on(currentText());
    };
}

void table_combo::position_on(const QString& typed)
{
    const QString t = fold_kaf_yeh(trim_blanks(typed));
    if (t.isEmpty() || rows_.empty())
        return;
    // Row 0 stands when nothing matches: with Ahmad, Bahram and Babak, "ba" gives 1 and "x" gives
    // 0. Only the view's current row moves, not the combo's, so the typed text stays.
    positioned_ = 0;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (fold_kaf_yeh(rows_[r].value(shown_).trimmed()).startsWith(t, Qt::CaseInsensitive)) {
            positioned_ = int(r);
            break;
        }
    const QModelIndex at = model_->index(positioned_, shown_);
    view_->setCurrentIndex(at);
    view_->scrollTo(at);
}

} // namespace kavon::kit
