#include "kit/grid/grid_fit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace kavon::kit {

namespace {

// Gives its column the room left on every change of the grid's or a
// column's width.
class width_filler : public QObject {
public:
    width_filler(QTableView* grid, int column, int least) : QObject(grid), grid_(grid), column_(column), fixed_(least >= 0)
    {
        setObjectName(QStringLiteral("width_filler"));
        least_ = fixed_ ? least : grid->horizontalHeader()->sectionSize(column);
        own_stretch_ = grid->horizontalHeader()->stretchLastSection();
        grid->viewport()->installEventFilter(this);
        // The room changes without a resize of the viewport reaching here
        // too (a scroll bar shown in a later layout pass): the horizontal
        // range then tells.
        connect(grid->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fill(); }, Qt::QueuedConnection);
        connect(grid->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fill(); }, Qt::QueuedConnection);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int old, int size) {
            if (filling_)
                return;
            // Hidden or shown again (sized to or from nothing), it is not sized.
            if (logical == column_ && old > 0 && size > 0) {
                // The user's own width (or a saved layout's) stays: as the
                // least, or in place of the filling.
                if (fixed_)
                    stopped_ = true;
                else
                    least_ = size;
            }
            fill();
        });
        fill();
    }

    void fill()
    {
        QHeaderView* header = grid_->horizontalHeader();
        if (filling_ || column_ >= header->count())
            return;
        // Without its column (a mode of the grid hides it), or once the user
        // sized it, the grid's own rule fills the room.
        const bool filling = !stopped_ && !header->isSectionHidden(column_);
        header->setStretchLastSection(filling ? false : own_stretch_);
        if (!filling)
            return;
        filling_ = true;
        // A scroll bar that comes or goes with the new width changes the
        // room once more.
        for (int pass = 0; pass < 3; ++pass) {
            int others = 0;
            for (int c = 0; c < header->count(); ++c)
                if (c != column_ && !header->isSectionHidden(c))
                    others += header->sectionSize(c);
            const int width = std::max(least_, grid_->viewport()->width() - others);
            if (width == header->sectionSize(column_))
                break;
            header->resizeSection(column_, width);
        }
        filling_ = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fill();
        return false;
    }

private:
    QTableView* grid_;
    int column_;
    bool fixed_;
    bool stopped_ = false;
    bool own_stretch_ = false;   // the grid's last column stretched before
    int least_ = 0;
    bool filling_ = false;
};

// Fits the rows' heights to their texts, once the current changes settled.
class row_fitter : public QObject {
public:
    row_fitter(QTableView* grid, std::vector<int> columns) : QObject(grid), grid_(grid), columns_(std::move(columns))
    {
        setObjectName(QStringLiteral("row_fitter"));
        grid->setWordWrap(true);
        grid->setTextElideMode(Qt::ElideNone);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { later(); });
        grid->installEventFilter(this);
        watch(grid->model());
        later();
    }

    void watch(QAbstractItemModel* model)
    {
        if (!model || model == model_)
            return;
        if (model_)
            disconnect(model_, nullptr, this, nullptr);
        model_ = model;
        connect(model, &QAbstractItemModel::modelReset, this, [this] { later(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { later(); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { later(); });
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { later(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The zoom changes the grid's font, and with it the rows' heights.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::Show)
            later();
        return false;
    }

private:
    void later()
    {
        if (queued_)
            return;
        queued_ = true;
        QTimer::singleShot(0, this, [this] {
            queued_ = false;
            fit();
        });
    }

    void fit()
    {
        QHeaderView* rows = grid_->verticalHeader();
        const QAbstractItemModel* model = grid_->model();
        if (!model)
            return;
        const QFontMetrics metrics = grid_->fontMetrics();
        const int usual = rows->defaultSectionSize();
        // A cell's text stands within its margins.
        const int margins = 2 * (grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1);
        for (int r = 0; r < model->rowCount(); ++r) {
            bool wide = false;
            for (const int c : columns_)
                if (!grid_->isColumnHidden(c)
                    && metrics.horizontalAdvance(model->index(r, c).data().toString())
                           > grid_->columnWidth(c) - margins) {
                    wide = true;
                    break;
                }
            if (wide)
                grid_->resizeRowToContents(r);
            else if (grid_->rowHeight(r) != usual)
                grid_->setRowHeight(r, usual);
        }
    }

    QTableView* grid_;
    std::vector<int> columns_;
    QPointer<QAbstractItemModel> model_;
    bool queued_ = false;
};

} // namespace

void fill_width_with(QTableView* grid, int column, int least)
{
    if (!grid || grid->findChild<width_filler*>(QStringLiteral("width_filler"), Qt::FindDirectChildrenOnly))
        return;
    new width_filler(grid, column, least);
}

void fit_rows_to_text(QTableView* grid, std::vector<int> columns)
{
    if (!grid || grid->findChild<row_fitter*>(QStringLiteral("row_fitter"), Qt::FindDirectChildrenOnly))
        return;
    new row_fitter(grid, std::move(columns));
}

} // namespace kavon::kit
