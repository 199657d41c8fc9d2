// The sheets of a report screen without a main query: its pages of
// `SSTab1` and the grids each run fills.
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "kit/grid/data_grid.h"
#include "kit/report/report_screen.h"
#include "kit/report/report_memory_rows.h"

namespace kavon::kit {

void report_screen::build_sheets(QVBoxLayout* column)
{
    if (decl_.rows || decl_.pages.empty())
        return;
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    std::vector<QVBoxLayout*> stacks;
    for (int p = 0; p < int(decl_.pages.size()); ++p) {
        const report_page& decl = decl_.pages[size_t(p)];
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tab%1").arg(p));
        stacks.push_back(decl.placed ? nullptr : new QVBoxLayout(page));
        const QIcon picture = decl.picture >= 0 ? style()->standardIcon(QStyle::StandardPixmap(decl.picture)) : QIcon();
        tabs_->addTab(page, picture, decl.caption);
        tabs_->setTabToolTip(p, decl.tip);
    }
    // The tab control's tip is its current page's.
    tabs_->setToolTip(decl_.pages.front().tip);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int p) {
        if (p >= 0 && p < int(decl_.pages.size()))
            tabs_->setToolTip(decl_.pages[size_t(p)].tip);
    });
    for (const report_sheet& d : decl_.sheets) {
        QWidget* page = tabs_->widget(std::clamp(d.page, 0, tabs_->count() - 1));
        sheet_view v;
        v.panel = new QWidget(page);
        v.panel->setObjectName(d.grid + QStringLiteral("_panel"));
        auto* stack = new QVBoxLayout(v.panel);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        v.caption = new QLabel(d.caption, v.panel);
        v.caption->setObjectName(d.grid + QStringLiteral("_caption"));
        v.caption->setAlignment(Qt::AlignCenter);
        v.grid = new data_grid(d.grid, v.panel);
        v.grid->set_reports_position(false);
        v.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        v.grid->horizontalHeader()->setStretchLastSection(true);
        v.rows = show_report_rows(v.grid, d.columns, decl_.red_when_negative, v.shown);
        v.shown->set_shade_even(d.shade_even);
        v.grid->set_reports_position(d.reports_position);
        stack->addWidget(v.caption);
        stack->addWidget(v.grid, 1);
        if (QVBoxLayout* on = stacks[size_t(tabs_->indexOf(page))])
            on->addWidget(v.panel, 1);
        sheets_[d.grid] = v;
    }
    column->addWidget(tabs_, 1);
}

QWidget* report_screen::page(int index) const { return tabs_ ? tabs_->widget(index) : nullptr; }

data_grid* report_screen::sheet_grid(const QString& name) const
{
    const auto it = sheets_.find(name);
    return it == sheets_.end() ? nullptr : it->second.grid;
}

QWidget* report_screen::sheet_panel(const QString& name) const
{
    const auto it = sheets_.find(name);
    return it == sheets_.end() ? nullptr : it->second.panel;
}

QLabel* report_screen::sheet_caption(const QString& name) const
{
    const auto it = sheets_.find(name);
    return it == sheets_.end() ? nullptr : it->second.caption;
}

void report_screen::place_sheets(QSize room, int strip, int gap)
{
    for (const report_sheet& d : decl_.sheets) {
        if (!decl_.pages[size_t(std::clamp(d.page, 0, int(decl_.pages.size()) - 1))].placed)
            continue;
        place_from_right(sheets_.at(d.grid).panel, room.width(), pane_rect(d.place, room, strip, gap));
    }
}

void report_screen::set_sheet_rows(const QString& name, const std::vector<QVariantList>& rows)
{
    const auto it = sheets_.find(name);
    if (it == sheets_.end())
        return;
    if (it->second.shown->sourceModel() != it->second.rows) {
        it->second.shown->setSourceModel(it->second.rows);
        it->second.paged.reset();
        it->second.kept = nullptr;
    }
    it->second.rows->set_rows(rows);
    it->second.grid->fit_columns_unless_saved(360);
}

} // namespace kavon::kit
