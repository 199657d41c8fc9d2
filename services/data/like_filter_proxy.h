#pragma once
#include <QSortFilterProxyModel>

#include "services/data/text_helpers.h"

namespace kavon {

// A pick list's rows filtered by a like_filter on the column whose header
// carries the filter's column name.
class like_filter_proxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void set_like_filter(const like_filter& filter);
    void clear_like_filter();

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    like_filter filter_;
    int column_ = -1;
    bool active_ = false;
};

} // namespace kavon
