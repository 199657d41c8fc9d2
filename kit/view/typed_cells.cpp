/*
 * Passes a grid's cell changes and a widget's loss of focus to callbacks, dropping changes made
 * while a flag holds and focus moves that stay inside the widget.
 */
#include "kit/view/typed_cells.h"

#include "services/ui/event_hook.h"

#include <QApplication>
#include <QEvent>
#include <QTableWidget>

namespace kavon::kit {

void take_typing(QTableWidget* grid, const bool* filling, std::function<void(int row, int column, const QString& text)> typed)
{
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The flag is read through its pointer at each change, so it must live as long as the
    // connection.
    QObject::connect(grid, &QTableWidget::cellChanged, grid, [grid, filling, typed = std::move(typed)](int row, int column) {
        if (!*filling && grid->item(row, column))
            typed(row, column, grid->item(row, column)->text());
    });
}

void on_focus_leaving(QWidget* widget, std::function<void()> left)
{
    on_event(widget, QEvent::FocusOut, std::move(left), [widget](const QEvent&) {
        QWidget* now = QApplication::focusWidget();
        return !now || (now != widget && !widget->isAncestorOf(now));
    });
}

} // namespace kavon::kit
