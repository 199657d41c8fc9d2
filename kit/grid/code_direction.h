#pragma once
#include <QStyledItemDelegate>

namespace kavon::kit {

// Cells of a right-to-left grid or list whose text has no right-to-left
// letter (codes such as "12_3_0001", Latin names, amounts) are drawn in
// their left-to-right order, still standing where the grid puts its text;
// Persian text is drawn as before. Editing is the base delegate's.
class code_direction_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace kavon::kit
