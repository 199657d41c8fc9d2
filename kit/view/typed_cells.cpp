#include "kit/view/typed_cells.h"

#include <QApplication>
#include <QEvent>
#include <QTableWidget>

namespace kavon::kit {

namespace {

class focus_leaving : public QObject {
public:
    focus_leaving(QWidget* watched, std::function<void()> left) : QObject(watched), watched_(watched), left_(std::move(left))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == watched_ && event->type() == QEvent::FocusOut) {
            QWidget* now = QApplication::focusWidget();
            if (!now || (now != watched_ && !watched_->isAncestorOf(now)))
                left_();
        }
        return false;
    }

private:
    QWidget* watched_;
    std::function<void()> left_;
};

} // namespace

void take_typing(QTableWidget* grid, const bool* filling, std::function<void(int row, int column, const QString& text)> typed)
{
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    QObject::connect(grid, &QTableWidget::cellChanged, grid, [grid, filling, typed = std::move(typed)](int row, int column) {
        if (!*filling && grid->item(row, column))
            typed(row, column, grid->item(row, column)->text());
    });
}

void on_focus_leaving(QWidget* widget, std::function<void()> left)
{
    new focus_leaving(widget, std::move(left));
}

} // namespace kavon::kit
