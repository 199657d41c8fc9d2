#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace kavon {

class connection;

// Rows of texts sent to the server as one bound value and read there as a
// table: a statement joins many key rows without a parameter per value
// (the engines bound the number of those) and without a work table.

// The table of `columns` text columns named c1, c2, ... read from one `?`,
// to stand in a FROM clause (it carries its own parentheses, no alias).
QString bound_rows_sql(const connection& conn, int columns);

// The rows bound for it, gathered one at a time into the value sent (a
// million rows of two short texts hold a few tens of megabytes).
class bound_rows {
public:
    void add(const QStringList& row);
    bool empty() const { return rows_ == 0; }
    qsizetype size() const { return rows_; }
    QVariant value() const;

private:
    QByteArray text_;
    qsizetype rows_ = 0;
};

// The same for rows given at once.
QVariant bound_rows_value(const std::vector<QStringList>& rows);

} // namespace kavon
