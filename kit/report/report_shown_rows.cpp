#include <QBrush>
#include <algorithm>

#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_memory_rows.h"
#include "kit/report/report_screen.h"
#include "services/ui/look.h"

namespace kavon::kit {

void lay_out_report_columns(data_grid* grid, const std::vector<report_column>& columns)
{
    for (int c = 0; c < int(columns.size()); ++c) {
        if (columns[size_t(c)].twips > 0)
            grid->setColumnWidth(c, twips(columns[size_t(c)].twips));
        grid->setColumnHidden(c, columns[size_t(c)].hidden);
    }
}

report_memory_rows* show_report_rows(data_grid* grid, const std::vector<report_column>& columns,
                                     const QString& red_when_negative, report_shown_rows*& shown)
{
    auto* rows = new report_memory_rows(columns, grid);
    shown = new report_shown_rows(columns, red_when_negative, grid);
    shown->setSourceModel(rows);
    grid->set_source(shown);
    lay_out_report_columns(grid, columns);
    return rows;
}

report_shown_rows::report_shown_rows(const std::vector<report_column>& columns, QString red_when_negative, QObject* parent)
    : QIdentityProxyModel(parent), columns_(columns), red_(std::move(red_when_negative))
{
}

void report_shown_rows::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QIdentityProxyModel::setSourceModel(source);
    map_columns();
    if (source)
        connect(source, &QAbstractItemModel::modelReset, this, [this] { map_columns(); });
    endResetModel();
}

int report_shown_rows::source_column(const QString& name) const
{
    if (!sourceModel())
        return -1;
    for (int c = 0; c < sourceModel()->columnCount(); ++c) {
        const QVariant field = sourceModel()->headerData(c, Qt::Horizontal, Qt::UserRole);
        const QString n = field.isValid() ? field.toString()
                                          : sourceModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    if (auto* q = qobject_cast<store::query_model*>(sourceModel()))
        return q->column_of(name);
    return -1;
}

void report_shown_rows::map_columns()
{
    map_.clear();
    for (const report_column& c : columns_)
        map_.push_back(source_column(c.name));
    red_column_ = red_.isEmpty() ? -1 : source_column(red_);
    shade_column_ = shade_.isEmpty() ? -1 : source_column(shade_);
}

void report_shown_rows::set_shade_even(const QString& column)
{
    shade_ = column;
    shade_column_ = shade_.isEmpty() ? -1 : source_column(shade_);
}

int report_shown_rows::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QModelIndex report_shown_rows::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || column >= columnCount() || !sourceModel()
        || row >= sourceModel()->rowCount())
        return {};
    return createIndex(row, column);
}

QModelIndex report_shown_rows::mapToSource(const QModelIndex& proxy) const
{
    if (!proxy.isValid() || !sourceModel())
        return {};
    const int c = proxy.column() < int(map_.size()) ? map_[size_t(proxy.column())] : -1;
    if (c < 0)
        return {};
    return sourceModel()->index(proxy.row(), c);
}

QModelIndex report_shown_rows::mapFromSource(const QModelIndex& source) const
{
    if (!source.isValid())
        return {};
    const auto it = std::find(map_.begin(), map_.end(), source.column());
    if (it == map_.end())
        return {};
    return createIndex(source.row(), int(it - map_.begin()));
}

QVariant report_shown_rows::named(int source_row, const QString& name) const
{
    const int c = source_column(name);
    if (c < 0 || !sourceModel())
        return {};
    return sourceModel()->index(source_row, c).data(Qt::EditRole);
}

QVariant report_shown_rows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !sourceModel())
        return {};
    if (role == Qt::ForegroundRole) {
        if (red_column_ >= 0 && sourceModel()->index(index.row(), red_column_).data(Qt::EditRole).toDouble() < 0)
            return QBrush(Qt::red);
        return {};
    }
    if (role == Qt::BackgroundRole) {
        if (shade_column_ < 0)
            return {};
        bool whole = false;
        const qint64 n = sourceModel()->index(index.row(), shade_column_).data(Qt::EditRole).toString().trimmed().toLongLong(&whole);
        return whole && n % 2 == 0 ? QVariant(QBrush(QColor(240, 240, 224))) : QVariant();
    }
    const QModelIndex source = mapToSource(index);
    const QVariant value = source.isValid() ? source.data(Qt::EditRole) : QVariant();
    if (role == Qt::DisplayRole)
        return report_text(columns_[size_t(index.column())].shows, value);
    if (role == Qt::EditRole)
        return value;
    return source.isValid() ? source.data(role) : QVariant();
}

QVariant report_shown_rows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return QIdentityProxyModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[size_t(section)].caption;
    if (role == Qt::UserRole)
        return columns_[size_t(section)].name;
    return {};
}

} // namespace kavon::kit
