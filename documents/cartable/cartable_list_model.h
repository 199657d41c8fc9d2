#pragma once
#include <QAbstractTableModel>
#include <vector>

#include "documents/cartable/captured_item.h"
#include "documents/cartable/cartable_lists.h"

namespace kavon::documents {

// The rows of the received or the substitute list as the grid shows them:
// the kind as its text, the referral's date and time as the sending date,
// an answered row's shown cells red. The substitute list has no `pasokh2`
// column.
class cartable_list_model : public QAbstractTableModel {
    Q_OBJECT
public:
    enum column { serial, no, date, olaviat, faras, aghdam, mozoh, run, radif, sanad, pasokh, status, pasokh2 };

    explicit cartable_list_model(cartable_list list, QObject* parent = nullptr);

    void set_rows(std::vector<cartable_row> rows);
    const std::vector<cartable_row>& rows() const { return rows_; }
    cartable_list list() const { return list_; }
    // The row as a view takes it when it opens.
    captured_item item(int row) const;
    // Writes an answer (or the seen mark) into a row: it turns red and stays.
    void set_answer(int row, const QString& pasokh);
    // Whether a column is one the grid hides.
    static bool hidden(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    cartable_list list_;
    std::vector<cartable_row> rows_;
};

} // namespace kavon::documents
