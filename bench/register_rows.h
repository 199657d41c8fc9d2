#pragma once
// The rows of a register report as the printing benchmarks make them: on
// demand, so that the only copy in memory is the report's own. Columns
// "c0", "c1" ... take by turns an amount, a name, a date, a code and a text.
#include <QAbstractTableModel>
#include <QString>

#include "services/reports/report_rows.h"

namespace kavon::bench {

class register_rows_model : public QAbstractTableModel {
public:
    register_rows_model(int rows, int columns) : rows_(rows), columns_(columns) {}
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return columns_; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && (role == column_name_role || role == Qt::DisplayRole))
            return QStringLiteral("c%1").arg(section);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const int r = index.row();
        switch (index.column() % 5) {
        case 0: return qint64(r) * 7919 + index.column();                          // amount
        case 1: return QStringLiteral("نام %1").arg(r % 997);                      // name
        case 2: return QStringLiteral("1403/%1/%2").arg(r % 12 + 1, 2, 10, QLatin1Char('0'))
                        .arg(r % 28 + 1, 2, 10, QLatin1Char('0'));                  // date
        case 3: return r;                                                          // code
        default: return QStringLiteral("شرح %1").arg(r % 101);                     // text
        }
    }

private:
    int rows_;
    int columns_;
};

} // namespace kavon::bench
