#pragma once
// A grid column whose cells drop down a fixed list of values when edited
// (the banks of a cheque, its states): the value chosen or typed goes into
// the cell as its text.
#include <QStringList>
#include <QStyledItemDelegate>

namespace kavon::kit {

class value_list_delegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    value_list_delegate(QStringList values, QObject* parent);

    const QStringList& values() const { return values_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList values_;
};

} // namespace kavon::kit
