#include "kit/grid/data_grid.h"

#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/grid/code_direction.h"
#include "kit/grid/grid_positions.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/open_editors.h"
#include "services/ui/grid_layout.h"

namespace kavon::kit {

namespace {

// The column captions: a column only partly in view (at the grid's edge)
// shows its caption in the part that is seen, not centred on the part that
// is scrolled away.
class caption_header : public QHeaderView {
public:
    explicit caption_header(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        const QRect seen = rect.intersected(viewport()->rect());
        QHeaderView::paintSection(painter, seen.isEmpty() ? rect : seen, logical);
    }
};

} // namespace


data_grid::data_grid(const QString& name, QWidget* parent) : QTableView(parent), proxy_(new grid_proxy(this))
{
    setObjectName(name);
    quiet_at_teardown(*this);
    setLayoutDirection(Qt::RightToLeft);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);   // the toolbar's sort buttons order the rows
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new code_direction_delegate(this));
    auto* captions = new caption_header(this);
    captions->setSectionsClickable(true);
    setHorizontalHeader(captions);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(true);
    QTableView::setModel(proxy_);

    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int column) { header_choice_ = column; });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { report_position(); });
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, [this] {
        restore_once();
        report_position();
        fit_row_numbers();
    });
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, [this] {
        report_position();
        fit_row_numbers();
    });
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] {
        restore_once();
        report_position();
        fit_row_numbers();
    });
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, [this] {
        report_position();
        fit_row_numbers();
    });
}

void data_grid::set_source(QAbstractItemModel* model)
{
    if (auto* before = qobject_cast<store::query_model*>(proxy_->sourceModel())) {
        disconnect(before, &store::query_model::read_failed, this, nullptr);
        disconnect(before, &store::query_model::count_failed, this, nullptr);
    }
    if (auto* paged = qobject_cast<store::query_model*>(model)) {
        connect(paged, &store::query_model::read_failed, this, [](const db_error& e) { report_db_error(e); });
        // The rows read stay on the screen; the row count box stays empty.
        connect(paged, &store::query_model::count_failed, this, [this](const db_error& e) {
            report_db_error(e);
            report_position();
        });
    }
    proxy_->setSourceModel(model);
    restore_once();
    report_position();
    fit_row_numbers();
}

QAbstractItemModel* data_grid::source() const
{
    return proxy_->sourceModel();
}

store::query_model* data_grid::paged_source() const
{
    QAbstractItemModel* model = proxy_->sourceModel();
    while (auto* identity = qobject_cast<QIdentityProxyModel*>(model))
        model = identity->sourceModel();
    return qobject_cast<store::query_model*>(model);
}

int data_grid::source_row(int view_row) const
{
    if (view_row < 0 || view_row >= proxy_->rowCount())
        return -1;
    return proxy_->mapToSource(proxy_->index(view_row, 0)).row();
}

int data_grid::current_row() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int data_grid::row_count() const
{
    return proxy_->rowCount();
}

int data_grid::held_row_count() const
{
    const store::query_model* paged = paged_source();
    if (!paged || paged->fully_fetched() || proxy_->has_row_filter())
        return row_count();
    if (paged->total_unavailable())
        return -1;
    return int(std::min<qint64>(paged->total_rows(), std::numeric_limits<int>::max()));
}

void data_grid::choose_column(int column)
{
    if (column < 0 || column >= proxy_->columnCount())
        return;
    header_choice_ = column;
    const int row = current_row();
    selectColumn(column);
    if (row >= 0)
        selectionModel()->setCurrentIndex(proxy_->index(row, column), QItemSelectionModel::NoUpdate);
}

int data_grid::chosen_column() const
{
    if (proxy_->rowCount() == 0)
        return header_choice_ < proxy_->columnCount() ? header_choice_ : -1;
    const QItemSelectionModel* selection = selectionModel();
    for (int c = 0; c < proxy_->columnCount(); ++c)
        if (selection->isColumnSelected(c, QModelIndex()))
            return c;
    // A grid that selects whole rows (a register's list) selects no column:
    // the header pressed last names it.
    if (selectionBehavior() == QAbstractItemView::SelectRows && header_choice_ >= 0 &&
        header_choice_ < proxy_->columnCount())
        return header_choice_;
    return -1;
}

QString data_grid::column_field(int column) const
{
    const QString field = proxy_->headerData(column, Qt::Horizontal, Qt::UserRole).toString();
    return field.isEmpty() ? column_caption(column) : field;
}

QString data_grid::column_caption(int column) const
{
    return proxy_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int data_grid::column_of_field(const QString& field) const
{
    for (int c = 0; c < proxy_->columnCount(); ++c)
        if (column_field(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void data_grid::add_selected_row(int view_row)
{
    if (view_row < 0 || view_row >= proxy_->rowCount())
        return;
    const QModelIndex first = proxy_->index(view_row, 0);
    const int keep = qMax(0, currentIndex().column());
    selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(proxy_->index(view_row, keep), QItemSelectionModel::NoUpdate);
    scrollTo(proxy_->index(view_row, keep));
}

void data_grid::fit_columns_unless_saved(int widest)
{
    // A layout written before the grid had its columns (the first showing
    // of a screen whose grid is filled later) holds none and decides nothing.
    const QString saved = layout_path();
    if (!saved.isEmpty() && QFile::exists(saved)) {
        QFile file(saved);
        if (file.open(QIODevice::ReadOnly)) {
            const std::optional<grid_layout_data> layout = grid_layout_from_bytes(file.readAll());
            if (layout && !layout->columns.empty())
                return;
        }
    }
    horizontalHeader()->setStretchLastSection(false);
    resizeColumnsToContents();
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (columnWidth(c) > widest)
            setColumnWidth(c, std::max(widest, header->sectionSizeHint(c)));
}

QString data_grid::layout_path() const
{
    return grid_layout_path(const_cast<data_grid*>(this));
}

bool data_grid::save_layout()
{
    const QString path = layout_path();
    return !path.isEmpty() && save_grid_layout(this, path);
}

bool data_grid::restore_layout()
{
    return load_saved_grid_layout(this);
}

void data_grid::restore_once()
{
    if (layout_tried_ || proxy_->columnCount() == 0 || proxy_->rowCount() == 0)
        return;
    // Before the grid sits on its form the file cannot be named yet.
    if (layout_path().isEmpty())
        return;
    layout_tried_ = true;
    restore_layout();
}

void data_grid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    restore_once();
}

int data_grid::count_at_hand()
{
    const store::query_model* paged = paged_source();
    if (!paged || paged->fully_fetched() || proxy_->has_row_filter() || paged->total_known()
        || paged->total_unavailable())
        return held_row_count();
    // Counting a long query can take seconds: it is never counted here.
    // A grid on the screen shows its first page first; a hidden one (a
    // screen still being built, a tab behind another) has it counted at
    // once.
    if (!count_waits_) {
        count_waits_ = true;
        if (isVisible()) {
            viewport()->update();
            // A grid that gets no paint (covered by another window) still
            // counts.
            QTimer::singleShot(250, this, [this] { count_after_paint(); });
        } else {
            count_after_paint();
        }
    }
    return row_count();
}

void data_grid::count_after_paint()
{
    if (!count_waits_ || count_posted_)
        return;
    count_posted_ = true;
    QTimer::singleShot(0, this, [this] {
        count_waits_ = false;
        count_posted_ = false;
        // Counted on a connection of its own while the user works on;
        // the row boxes follow when the count is in.
        store::query_model* paged = paged_source();
        QPointer<data_grid> self(this);
        if (paged && !proxy_->has_row_filter() && paged->count_in_background([self] {
                // The count is at hand now, or it failed (reported by
                // count_failed): nothing is counted here.
                if (self)
                    self->report_position();
            }))
            return;
        // A count that failed is not taken again here.
        if (paged && paged->total_unavailable()) {
            report_position();
            return;
        }
        count_here();
    });
}

void data_grid::count_here()
{
    try {
        held_row_count();   // counts once; the model keeps it
    } catch (const db_error& e) {
        // The rows read so far stay as the count.
        report_db_error(e);
        return;
    }
    report_position();
}

void data_grid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (count_waits_)
        count_after_paint();
}

int data_grid::position_count()
{
    return count_at_hand();
}

void data_grid::report_position()
{
    const int row = current_row();
    const int count = count_at_hand();
    if (row == last_row_ && count == last_count_)
        return;
    last_row_ = row;
    last_count_ = count;
    emit position_changed(row, count);
    if (reports_position_)
        emit grid_positions::instance().changed(this, row, count);
}

void data_grid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // The zoom changes the grid's font, which its row numbers take.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit_row_numbers();
}

void data_grid::fit_row_numbers()
{
    QHeaderView* numbers = verticalHeader();
    const QAbstractItemModel* source = proxy_->sourceModel();
    // A row shows its number in the source (a filter or a sort keeps it):
    // none is longer than the source's row count. The header itself
    // measures only the first and last hundred rows, so a long filtered or
    // sorted list cut the first digit of its larger numbers.
    const int largest = std::max(source ? source->rowCount() : 0, proxy_->rowCount());
    const QFontMetrics metrics = numbers->fontMetrics();
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    QStyleOptionHeader option;
    option.initFrom(numbers);
    option.orientation = Qt::Vertical;
    option.fontMetrics = metrics;
    option.text = QString(QString::number(std::max(largest, 1)).size(), widest);
    const int width = numbers->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), numbers).width();
    if (numbers->minimumWidth() == width)
        return;
    numbers->setMinimumWidth(width);
    updateGeometries();
}

void data_grid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The toolbar shows the grid the user works in.
    if (reports_position_)
        emit grid_positions::instance().changed(this, current_row(), count_at_hand());
}

int data_grid::columns_width() const
{
    int need = horizontalHeader()->length() + 2 * frameWidth();
    if (verticalHeader()->isVisible())
        need += verticalHeader()->width();
    return need;
}

} // namespace kavon::kit
