/*
 * Switches cells whose text does not run right to left to left-to-right drawing, after the base
 * class has filled in the option.
 */
#include "kit/grid/code_direction.h"

#include <QStyle>

#include "services/reports/page_items.h"

namespace kavon::kit {

void code_direction_delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->direction != Qt::RightToLeft || text_runs_rtl(option->text, true))
        return;
    // Resolved before the direction changes: AlignLeft becomes AlignRight here, so the text keeps
    // the side it had in the grid.
    option->displayAlignment = QStyle::visualAlignment(Qt::RightToLeft, option->displayAlignment) | Qt::AlignAbsolute;
    option->direction = Qt::LeftToRight;
}

} // namespace kavon::kit
