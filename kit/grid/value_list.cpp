/*
 * Edits a grid cell through a combo box: the view asks for the editor, has it loaded with the
 * cell's edit text, and on commit the box's text goes back to the model.
 */
#include "kit/grid/value_list.h"

#include <QComboBox>

namespace kavon::kit {

value_list_delegate::value_list_delegate(QStringList values, QObject* parent)
    : QStyledItemDelegate(parent), values_(std::move(values))
{
}

QWidget* value_list_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Without this, Enter on typed text would add it to the drop-down.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(values_);
    return box;
}

void value_list_delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setEditText(index.data(Qt::EditRole).toString());
}

void value_list_delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
}

} // namespace kavon::kit
