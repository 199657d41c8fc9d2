#pragma once
// The rows of a report grid filled in memory (a detail under the main
// grid, a sheet): a table of values, its columns captioned and named as
// declared, replaced whole at each fill. A list of thousands of rows is
// handed over in one move and announced once, where a model of one item
// per cell would make and notice every cell. A list of texts alone may be
// held column by column instead, each column's texts one after the other
// in one buffer: a few allocations a column rather than one or more a row,
// and a filter reads them in place.
#include <QAbstractTableModel>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <cstdint>
#include <vector>

namespace kavon::kit {

struct report_column;

// The texts of one column, row after row in one buffer.
class text_column {
public:
    // Room for `rows` texts of `chars` characters in all.
    void reserve(qsizetype rows, qsizetype chars);
    void append(QStringView text);
    qsizetype size() const { return qsizetype(ends_.size()); }
    // A row's text, valid while the column lives unchanged; empty past the end.
    QStringView at(qsizetype row) const;

private:
    QString chars_;
    std::vector<std::int64_t> ends_;
};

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
    // The rows from now on as texts held column by column (one per
    // declared column; the first one's length is the row count), in one
    // reset of the model.
    void set_columns(std::vector<text_column> columns);
    // A cell's text when the rows are held column by column (empty past
    // a column's end), read in place; valid until the next hand-over.
    QStringView text(int row, int column) const;

private:
    QStringList captions_, names_;
    std::vector<QVariantList> rows_;
    std::vector<text_column> columns_;
    bool by_column_ = false;
};

} // namespace kavon::kit
