#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace kavon {
class connection;
struct table_def;
}

// What the data layer's reads return. Register reads are built with
// store::declared_query (typed conditions, every value bound, identifiers
// only from the declared layout).
namespace kavon::routines {

// Rows a routine returns, with the declared column names in declared order.
class record_set {
public:
    record_set() = default;
    record_set(QStringList columns, std::vector<QVariantList> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    const QStringList& columns() const { return columns_; }
    const std::vector<QVariantList>& rows() const { return rows_; }
    int size() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    // Column position by name, ignoring case; -1 when absent.
    int column(const QString& name) const;
    // The value of a named column in one row; an invalid QVariant for an
    // unknown column or row.
    QVariant value(int row, const QString& name) const;

private:
    QStringList columns_;
    std::vector<QVariantList> rows_;
};

} // namespace kavon::routines
