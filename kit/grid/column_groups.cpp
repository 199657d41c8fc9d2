/*
 * Draws a row of captions over a table, each spanning a run of columns. No positions are stored:
 * every paint asks group_rect, which works them out from the table's header as it stands. The
 * header's signals and the scroll bar therefore need only ask for a repaint.
 */
#include "kit/grid/column_groups.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

namespace kavon::kit {

column_group_strip::column_group_strip(QTableView* grid, std::vector<column_group> groups, QWidget* parent)
    : QWidget(parent), grid_(grid), groups_(std::move(groups))
{
    setObjectName(grid->objectName() + QStringLiteral("_groups"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView* header = grid->horizontalHeader();
    const auto redraw = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, redraw);
    connect(header, &QHeaderView::sectionMoved, this, redraw);
    connect(header, &QHeaderView::geometriesChanged, this, redraw);
    connect(header, &QHeaderView::sectionCountChanged, this, redraw);
    // Scrolling moves the sections without resizing them, so it needs its own connection.
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, redraw);
}

column_group_strip* column_group_strip::over(QTableView* grid, std::vector<column_group> groups)
{
    auto* strip = new column_group_strip(grid, std::move(groups), grid->parentWidget());
    // The strip takes the grid's place in a box layout and pushes the grid one further. Under
    // another kind of layout, or when the grid is not directly in this one, the strip is returned
    // unplaced and the caller has to position it.
    if (auto* box = qobject_cast<QBoxLayout*>(grid->parentWidget() ? grid->parentWidget()->layout() : nullptr)) {
        const int at = box->indexOf(grid);
        if (at >= 0)
            box->insertWidget(at, strip);
    }
    return strip;
}

QStringList column_group_strip::captions() const
{
    QStringList out;
    for (const column_group& g : groups_)
        out << g.caption;
    return out;
}

QRect column_group_strip::group_rect(int index) const
{
    if (index < 0 || index >= int(groups_.size()))
        return {};
    const QHeaderView* header = grid_->horizontalHeader();
    // Mapped through global coordinates because the header's viewport and the strip have different
    // origins, for example when a vertical header shifts the columns sideways.
    const QPoint origin = mapFromGlobal(header->viewport()->mapToGlobal(QPoint(0, 0)));
    const int width = header->viewport()->width();
    // The bounds start crossed, so a group with no visible column keeps right below left and
    // yields an empty rectangle.
    int left = width;
    int right = 0;
    const column_group& g = groups_[size_t(index)];
    // first and last are logical column numbers, both included, and a last beyond the header stops
    // at its final column.
    for (int c = g.first; c <= g.last && c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int at = header->sectionViewportPosition(c);
        left = std::min(left, at);
        right = std::max(right, at + header->sectionSize(c));
    }
    // Cut to the visible part. In a viewport 300 wide, columns at -40 (100 wide) and 60 (80 wide)
    // give -40 to 140, cut to 0 to 140, so the caption is centred in what can be seen.
    left = std::max(left, 0);
    right = std::min(right, width);
    if (right <= left)
        return {};
    return QRect(origin.x() + left, 0, right - left, height());
}

QSize column_group_strip::sizeHint() const
{
    // The height follows the table's own header, and the fixed vertical policy holds the strip to
    // it. The width is left to the layout.
    return {0, grid_->horizontalHeader()->sizeHint().height()};
}

void column_group_strip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QHeaderView* header = grid_->horizontalHeader();
    const QPoint origin = mapFromGlobal(header->viewport()->mapToGlobal(QPoint(0, 0)));
    painter.setClipRect(QRect(origin.x(), 0, header->viewport()->width(), height()));
    for (int i = 0; i < int(groups_.size()); ++i) {
        const QRect r = group_rect(i);
        if (r.isEmpty())
            continue;
        QStyleOptionHeader option;
        // initFrom also sets the rectangle, to that of the whole header, so the group's own must
        // be assigned after it.
        option.initFrom(header);
        option.rect = r;
        option.text = groups_[size_t(i)].caption;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

} // namespace kavon::kit
