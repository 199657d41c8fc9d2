#include "kit/report/report_totals_bar.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include "kit/grid/data_grid.h"
#include "services/ui/look.h"

namespace kavon::kit {

report_totals_bar::report_totals_bar(data_grid* grid, QWidget* parent) : QWidget(parent), grid_(grid)
{
    setObjectName(grid->objectName() + QStringLiteral("_totals"));
    QHeaderView* header = grid->horizontalHeader();
    const auto later = [this] { QTimer::singleShot(0, this, [this] { place(); }); };
    connect(header, &QHeaderView::sectionResized, this, later);
    connect(header, &QHeaderView::sectionMoved, this, later);
    connect(header, &QHeaderView::geometriesChanged, this, later);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, later);
    connect(grid, &data_grid::position_changed, this, later);
}

QLabel* report_totals_bar::add(const QString& box, const QString& field)
{
    auto* l = new QLabel(QStringLiteral("0"), this);
    l->setObjectName(box);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    totals_.push_back({l, field});
    setMinimumHeight(l->sizeHint().height() + 4);
    place();
    return l;
}

QLabel* report_totals_bar::label(const QString& box) const
{
    for (const total& t : totals_)
        if (t.label->objectName() == box)
            return t.label;
    return nullptr;
}

void report_totals_bar::place()
{
    QHeaderView* header = grid_->horizontalHeader();
    QWidget* view = header->viewport();
    for (const total& t : totals_) {
        const int column = grid_->column_of_field(t.field);
        if (column < 0 || header->isSectionHidden(column)) {
            t.label->hide();
            continue;
        }
        // The column's left edge as the grid shows it, mirrored and scrolled.
        const int at = header->sectionViewportPosition(column);
        const QPoint left = view->mapTo(window(), QPoint(at, 0));
        const int x = mapFrom(window(), left).x();
        t.label->setGeometry(x, 2, header->sectionSize(column) + twips(10), height() - 4);
        t.label->setVisible(x + t.label->width() > 0 && x < width());
    }
}

void report_totals_bar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void report_totals_bar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    place();
}

} // namespace kavon::kit
