#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace kavon {
class connection;
struct table_def;
}

// The list and register queries that screens call. Each is a named function
// with typed filter values (never SQL text from a caller); every value is a
// bound parameter, and the only identifiers spliced into a statement come
// from the declared layout.
namespace kavon::routines {

// Where a record screen steps to along a routine's key (a code, a serial).
// A routine with a navigation returns the rows of one key: the smallest or
// largest key among the rows its filter selects, or the nearest key after or
// before the given one. No row comes back when there is no such key; the
// screen decides what to show then.
struct navigation {
    enum class step { none, first, last, next, previous };
    step where = step::none;
    QVariant key;

    static navigation first() { return {step::first, {}}; }
    static navigation last() { return {step::last, {}}; }
    static navigation next_after(const QVariant& key) { return {step::next, key}; }
    static navigation previous_before(const QVariant& key) { return {step::previous, key}; }
};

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

// One condition of a routine's filter: a declared column compared with a
// bound value.
struct condition {
    QString column;
    QVariant value;
};

// The query shape every list routine shares: the declared columns of one
// table, the rows matching every condition, optionally narrowed to one key
// by a navigation, ordered by `order` (declared column names). Throws
// db_error for an undeclared table or column.
record_set select_rows(connection& conn, const QString& table, const std::vector<condition>& filter,
                       const QString& key, const navigation& nav, const QStringList& order);

} // namespace kavon::routines
