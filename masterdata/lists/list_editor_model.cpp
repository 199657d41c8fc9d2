/*
 * Presents a list_editor's rows to Qt's views without holding a copy: data() reads the editor,
 * while setData(), insertRows() and removeRows() write to it. Column positions are worked out from
 * the list's definition on each call. Rows changed directly on the editor go unnoticed by the
 * views until reset() is called.
 */
#include "masterdata/lists/list_editor_model.h"

#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_editor.h"

namespace kavon::masterdata {

list_editor_model::list_editor_model(list_editor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor)
{
}

// With a code shown first the order is code 0, name 1, kind 2; without a code column it is name 0,
// kind 1.
int list_editor_model::name_column() const
{
    const list_definition& list = editor_.definition();
    return list.has_code() && list.code_first ? 1 : 0;
}

int list_editor_model::code_column() const
{
    const list_definition& list = editor_.definition();
    if (!list.has_code())
        return -1;
    return list.code_first ? 0 : 1;
}

int list_editor_model::kind_column() const
{
    return editor_.definition().has_kind() ? (editor_.definition().has_code() ? 2 : 1) : -1;
}

void list_editor_model::reset()
{
    // The editor has already changed its rows by now; the pair makes attached views drop their
    // indexes and read again.
    beginResetModel();
    endResetModel();
}

int list_editor_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : editor_.row_count();
}

int list_editor_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(editor_.definition().has_code()) + int(editor_.definition().has_kind());
}

QVariant list_editor_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const list_entry& row = editor_.rows().at(size_t(index.row()));
    // kind_column() is -1 in a list without kinds, which no valid index matches.
    if (index.column() == kind_column())
        return row.kind;
    return index.column() == code_column() ? row.code : row.name;
}

bool list_editor_model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    QString text = value.toString();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // A text longer than its cell takes is kept whole: the cell's editor
    // stops the typing, and what the store cannot hold the save refuses.
    if (index.column() == kind_column())
        return false;
    if (index.column() == code_column()) {
        editor_.set_code(index.row(), text);
    } else if (editor_.names_from_source()) {
        // The name brings its code and kind, or empties the row.
        const list_editor::pick_outcome picked = editor_.pick_name(index.row(), text);
        // The whole row is announced even after a refusal, because pick_name() has then emptied
        // name, code and kind.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1),
                         {Qt::DisplayRole, Qt::EditRole});
        if (picked == list_editor::pick_outcome::no_entries)
            emit no_entries_to_pick();
        return picked == list_editor::pick_outcome::taken;
    } else {
        editor_.set_name(index.row(), text);
    }
    // The form listens to this signal to keep its blank last row.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant list_editor_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers stay with the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const list_definition& list = editor_.definition();
    if (section == kind_column())
        return QString::fromUtf8(list.kind_caption);
    return QString::fromUtf8(section == code_column() ? list.code_caption : list.name_caption);
}

Qt::ItemFlags list_editor_model::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A kind is never typed, nor a code that comes with a picked name.
    const bool derived = index.column() == kind_column()
                         || (index.column() == code_column() && editor_.names_from_source());
    if (index.isValid() && !editor_.definition().read_only && !derived)
        f |= Qt::ItemIsEditable;
    return f;
}

bool list_editor_model::insertRows(int row, int count, const QModelIndex& parent)
{
    // row may equal rowCount(), which appends.
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    // Qt is given the first and last new row, so three rows at 2 are announced as 2 to 4. The
    // editor must change between begin and end.
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        editor_.insert_row(row + i);
    endInsertRows();
    return true;
}

bool list_editor_model::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // The same row is removed each time, since the rows below move up: two from row 2 take the
    // former rows 2 and 3.
    for (int i = 0; i < count; ++i)
        editor_.remove_row(row);
    endRemoveRows();
    return true;
}

} // namespace kavon::masterdata
