#pragma once
// The rows of a report grid filled in memory (a detail under the main
// grid, a sheet): a table of values, its columns captioned and named as
// declared, replaced whole at each fill. A list of thousands of rows is
// handed over in one move and announced once, where a model of one item
// per cell would make and notice every cell.
#include <QAbstractTableModel>
#include <QVariantList>
#include <vector>

namespace kavon::kit {

struct report_column;

class report_memory_rows : public QAbstractTableModel {
    Q_OBJECT
public:
    report_memory_rows(const std::vector<report_column>& columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // A cell's value, alike for Qt::DisplayRole and Qt::EditRole (an
    // invalid QVariant past a short row's end).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The caption (Qt::DisplayRole) and the declared name (Qt::UserRole)
    // of a column.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows from now on, in one reset of the model.
    void set_rows(std::vector<QVariantList> rows);
    const std::vector<QVariantList>& rows() const { return rows_; }

private:
    QStringList captions_, names_;
    std::vector<QVariantList> rows_;
};

} // namespace kavon::kit
