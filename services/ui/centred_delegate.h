#pragma once
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

namespace kavon {

// Draws the texts of the columns it is set on centred.
class centred_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace kavon
