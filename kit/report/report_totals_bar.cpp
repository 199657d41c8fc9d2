#include "kit/report/report_totals_bar.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "kit/grid/data_grid.h"
#include "services/ui/form_geometry.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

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

int report_totals_bar::whole_width(const QLabel* label)
{
    return label->fontMetrics().horizontalAdvance(label->text()) + 2 * (label->frameWidth() + label->margin()) + 6;
}

void report_totals_bar::place()
{
    QHeaderView* header = grid_->horizontalHeader();
    QWidget* view = header->viewport();
    // The part of the bar under the columns in view.
    const int view_left = mapFrom(window(), view->mapTo(window(), QPoint(0, 0))).x();
    const int seen_left = std::max(0, view_left);
    const int seen_right = std::min(width(), view_left + view->width());
    for (const total& t : totals_) {
        const int column = grid_->column_of_field(t.field);
        if (column < 0 || header->isSectionHidden(column)) {
            t.label->hide();
            continue;
        }
        // The column's left edge as the grid shows it, mirrored and scrolled.
        const int at = header->sectionViewportPosition(column);
        const int x = view_left + at;
        const int size = header->sectionSize(column);
        if (x + size <= seen_left || x >= seen_right) {
            t.label->hide();   // scrolled out of view with its column
            continue;
        }
        // At its column's left edge, as wide as the column and ten twips
        // more, or as its figure where the figure is wider; kept within the
        // part in view.
        const int w = std::min(std::max(size + twips(10), whole_width(t.label)), seen_right - seen_left);
        // (The ten twips more may pass the view's edge, within the bar.)
        const int right = std::min(width(), seen_right + twips(10));
        const int left = std::clamp(x, seen_left, std::max(seen_left, right - w));
        t.label->setGeometry(left, 2, w, height() - 4);
        t.label->show();
    }
}

void report_totals_bar::fit()
{
    QHeaderView* header = grid_->horizontalHeader();
    for (const total& t : totals_) {
        const int column = grid_->column_of_field(t.field);
        if (column < 0 || header->isSectionHidden(column))
            continue;
        const int need = whole_width(t.label) - twips(10);
        if (header->sectionSize(column) < need)
            header->resizeSection(column, need);
    }
    fit_window();
    place();
}

void report_totals_bar::fit_window()
{
    QWidget* form = window();
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(form)) {
        form = sub->widget();
    } else {
        for (QWidget* w = this; w; w = w->parentWidget())
            if (form_geometry::sub_window_of(w)) {
                form = w;
                break;
            }
    }
    if (!form || !form->isVisible())
        return;
    const auto short_by = [this] {
        int need = grid_->columns_width();
        if (grid_->verticalScrollBar()->isVisible())
            need += grid_->verticalScrollBar()->width();
        return need - grid_->width();
    };
    const int room = form_geometry::room_for(form).width();
    bool grown = false;
    // The window's other parts take their share of what it grows by: grown
    // again until the grid has what it lacks, or the room is taken.
    for (int pass = 0; pass < 8; ++pass) {
        const int lacking = short_by();
        if (lacking <= 0 || form->width() >= room)
            break;
        form_geometry::set_form_size(form, QSize(std::min(room, form->width() + lacking), form->height()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        grown = true;
    }
    narrow_to(short_by());
    if (grown)
        keep_centred_in_area(form);
}

void keep_centred_in_area(QWidget* form)
{
    QMdiSubWindow* sub = form_geometry::sub_window_of(form);
    if (!sub || !sub->mdiArea())
        return;
    if (opens_centred(form))
        sub->move((sub->mdiArea()->viewport()->width() - sub->width()) / 2, sub->y());
    place_in_area(sub, sub->mdiArea());
}

void report_totals_bar::narrow_to(int lacking)
{
    if (lacking <= 0)
        return;
    // The widest columns without a total give up what the grid lacks, each
    // down to its caption's width.
    QHeaderView* header = grid_->horizontalHeader();
    std::vector<int> others;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const bool totalled = std::any_of(totals_.begin(), totals_.end(),
                                          [&](const total& t) { return grid_->column_of_field(t.field) == column; });
        if (!totalled)
            others.push_back(column);
    }
    std::sort(others.begin(), others.end(),
              [header](int a, int b) { return header->sectionSize(a) > header->sectionSize(b); });
    for (const int column : others) {
        if (lacking <= 0)
            break;
        const QString caption = grid_->model() ? grid_->model()->headerData(column, Qt::Horizontal).toString() : QString();
        const int least = std::max(twips(600), header->fontMetrics().horizontalAdvance(caption) + 16);
        const int give = std::min(lacking, header->sectionSize(column) - least);
        if (give <= 0)
            continue;
        header->resizeSection(column, header->sectionSize(column) - give);
        lacking -= give;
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
    // Once shown at its size, the window made to show its grid.
    if (!fitted_) {
        fitted_ = true;
        QTimer::singleShot(0, this, [this] { fit(); });
    }
}

} // namespace kavon::kit
