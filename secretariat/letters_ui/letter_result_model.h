#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat {

// The search result list of a letter screen: the register numbers found,
// held whole, and the 21 result columns read a page of letters at a time
// as the list shows them; only a few pages are kept, so a result of the
// whole register of a million letters stays small.
class letter_result_model : public QAbstractTableModel {
    Q_OBJECT
public:
    // `read` gives the result columns of a page of letters (the store's
    // result_rows).
    using page_reader = std::function<routines::record_set(const std::vector<qint64>& numbers)>;
    letter_result_model(page_reader read, letters::letter_kind kind, QObject* parent = nullptr);

    // A new result (ascending register numbers); the rows read are dropped.
    void set_numbers(std::vector<qint64> numbers);
    const std::vector<qint64>& numbers() const { return numbers_; }
    qint64 number(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static constexpr int page_rows = 200;
    static constexpr size_t pages_kept = 16;

private:
    struct page {
        int first = 0;                  // its first row
        std::vector<QStringList> rows;  // the shown texts, trimmed
    };
    const page& page_of(int row) const;

    page_reader read_;
    QStringList captions_;
    std::vector<qint64> numbers_;
    mutable std::deque<page> pages_;    // most recently read last
};

} // namespace kavon::secretariat
