/*
 * Fits a combo box's drop-down list to its box and contents: one function right-aligns an open
 * popup in right-to-left layouts, the other widens a table list to its visible columns.
 */
#include "services/ui/popup_place.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QVariant>
#include <QTableView>
#include <QScrollBar>

#include <algorithm>

namespace kavon {

void align_popup_to_box(QComboBox* box)
{
    QWidget* popup = box->view() ? box->view()->window() : nullptr;
    if (!popup || !popup->isVisible() || popup == box->window() || !box->isRightToLeft())
        return;
    const QPoint right = box->mapToGlobal(QPoint(box->width(), 0));
    int x = right.x() - popup->width();
    if (QScreen* screen = box->screen()) {
        const QRect room = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower, which std::clamp
        // requires, when the popup is wider than the screen; its left edge then wins.
        x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - popup->width()));
    }
    popup->move(x, popup->y());
}

void widen_popup_to_columns(QComboBox* box)
{
    auto* table = qobject_cast<QTableView*>(box->view());
    if (!table || !table->model())
        return;
    // The width the list was made with stays its least.
    const char* made = "kavon_made_min_width";
    // Saved on the first call only, because the last line overwrites the minimum; otherwise a
    // once-widened list could never narrow again.
    if (!table->property(made).isValid())
        table->setProperty(made, table->minimumWidth());
    table->resizeColumnsToContents();
    int wanted = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (!table->isColumnHidden(c))
            wanted += table->columnWidth(c);
    if (QScreen* s = box->screen())
        wanted = std::min(wanted, s->availableGeometry().width());
    // With 120 saved, columns needing 90 give 120.
    table->setMinimumWidth(std::max(table->property(made).toInt(), wanted));
}

} // namespace kavon
