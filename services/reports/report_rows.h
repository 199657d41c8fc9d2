#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemModel;

namespace kavon {

// The header role under which a model names its columns for print forms
// (a field binds to a column by this name). Models without it are matched
// by their display header.
constexpr int column_name_role = Qt::UserRole + 0x4b0;

// The rows a report prints: a copy of the screen's rows taken when the
// report starts, in the order and with the filter the screen shows, so a
// later change on the screen does not change a report already produced.
//
// The copy is held per column and compactly: a column of whole numbers as
// plain numbers, any other column as a small reference per cell into the
// column's distinct values (texts kept once) or, past a bound of distinct
// texts, into one text buffer of the column. A cell costs a few bytes, not
// a variant with its own allocation. A large copy keeps its cells in a
// temporary file of its own (owner-only, removed with the copy) a block at
// a time, so a report of a million rows draws in the memory of a small
// one; a failed write keeps the block in memory.
class spill_file;

template <typename T>
class cell_blocks {
public:
    void push_back(T value);
    T operator[](std::size_t i) const;
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear();
    std::size_t bytes() const;
    // The file full blocks go to once `spill_after` cells are held.
    void spill_into(std::shared_ptr<spill_file> file) { file_ = std::move(file); }

    static constexpr std::size_t block = 8192;
    static constexpr std::size_t spill_after = 1 << 16;

private:
    struct stored {
        std::vector<T> cells;   // empty when in the file
        qint64 offset = -1;
    };
    void store_tail();
    std::vector<stored> blocks_;
    std::vector<T> tail_;
    std::size_t size_ = 0;
    std::shared_ptr<spill_file> file_;
    mutable std::vector<T> cache_;
    mutable std::size_t cached_ = std::size_t(-1);
};

class report_rows {
public:
    report_rows() = default;
    // Copies every row of `model` (fetching what a lazy model holds back).
    // `role` is the data role copied.
    static report_rows snapshot(QAbstractItemModel& model, int role = Qt::DisplayRole);
    // Rows built in code (tests, generated reports).
    report_rows(QStringList columns, std::vector<QVariant> values_row_major);

    int row_count() const { return rows_; }
    int column_count() const { return static_cast<int>(names_.size()); }
    const QStringList& column_names() const { return names_; }
    // Column number of a name (exact, else without regard to case); -1 when none.
    int column(const QString& name) const;
    // The value of a cell; an invalid QVariant outside the rows.
    QVariant value(int row, int column) const;

    // Bytes held by the cells (without the column names), for the
    // benchmark of report memory.
    std::size_t cell_bytes() const;

    class column_store {
    public:
        void append(const QVariant& value);
        QVariant at(int row) const;
        std::size_t bytes() const;
        void spill_into(const std::shared_ptr<spill_file>& file);

    private:
        void to_general();
        std::uint32_t intern(const QVariant& value);
        int whole_type_ = QMetaType::UnknownType;   // a column of whole numbers, while it stays one
        bool general_ = false;
        cell_blocks<qint64> whole_;
        cell_blocks<std::uint32_t> refs_;           // general: into values_, or with the top bit into spans_
        std::vector<QVariant> values_;
        QHash<QString, std::uint32_t> texts_;
        std::optional<std::uint32_t> null_ref_;
        QString buffer_;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans_;
    };

private:
    void build_index();
    QStringList names_;
    QHash<QString, int> index_;   // lower-case name -> column
    std::vector<column_store> columns_;
    int rows_ = 0;
};

} // namespace kavon
