#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

#include "database/store/declared_query.h"

namespace kavon::store {

// A read-only table model over a declared query. Rows arrive in pages as
// the view asks for them (canFetchMore / fetchMore), so a register of a
// million rows opens with its first page only. Values are kept per column in
// plain arrays (numbers as numbers, text in one character pool), not one
// QVariant per cell.
//
// The query should be ordered on a key that makes the order total, so that
// pages meet without gaps or repeats.
class query_model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit query_model(const declared_query& query, QObject* parent = nullptr);
    ~query_model() override;

    // Captions of the columns in query order; columns without one show
    // their name.
    void set_headers(const QStringList& captions);
    // Texts shown without the blanks around them (columns of fixed width
    // hold them); reloads.
    void set_trimmed(bool on);
    // Rows per page (the first page included); at least 1.
    void set_page_size(int rows);
    int page_size() const { return page_size_; }

    // Replaces the query and reloads.
    void set_query(const declared_query& query);
    const declared_query& query() const { return query_; }
    // Declared names of the columns, in order.
    const QStringList& columns() const { return names_; }
    int column_of(const QString& name) const;   // -1 when absent

    // Forgets the rows read and reads the first page again.
    void reload();
    // The values of one fetched row, in column order; empty when the row
    // has not been fetched.
    QVariantList row_values(int row) const;
    QVariant value(int row, int column) const;
    // How many rows the query selects in all (one count, kept until reload).
    qint64 total_rows() const;
    // True once the last page has been read.
    bool fully_fetched() const { return at_end_; }
    // Reads every remaining page.
    void fetch_all();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    struct column_store;
    void reset_storage();
    int read_page();   // rows appended

    declared_query query_;
    QStringList names_;
    QStringList captions_;
    std::vector<std::unique_ptr<column_store>> store_;
    int rows_ = 0;
    int page_size_ = 256;
    bool at_end_ = false;
    bool trimmed_ = false;
    mutable qint64 total_ = -1;
};

} // namespace kavon::store
