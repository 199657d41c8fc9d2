#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kavon {
struct column_type;
}

namespace kavon::store {

// The cells of one column of rows held in memory, compactly: a cell costs a
// few bytes, not a variant with its own allocation. A column declared of a
// kind keeps its values as that kind: whole numbers and floating numbers as
// plain numbers, texts in one run of characters, anything else as
// variants; a NULL reads back invalid. A column of no declared kind (a copy
// of a model's rows) keeps whole numbers as plain numbers while it holds
// nothing else, and each value back with its own type: any other cell is a
// small reference into the column's distinct values (texts kept once) or,
// past a bound of distinct texts, into its run of characters.
//
// A large column keeps its cells in a temporary file of its own
// (owner-only, removed with the last column that uses it) a block at a
// time, its characters too, so a million rows of texts draw in the memory
// of a few; a failed write keeps the block in memory.
class spill_file;

// Cells appended in blocks; full blocks may go to a spill file.
template <typename T>
class cell_blocks {
public:
    void push_back(T value);
    // Appends `count` cells (a run of characters) as push_back would one by
    // one, a block's share at a time.
    void append(const T* cells, std::size_t count);
    T operator[](std::size_t i) const;
    // Copies `count` cells from `from` on into `out` (a run of characters).
    void copy(std::size_t from, std::size_t count, T* out) const;
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear();
    void shrink() { tail_.shrink_to_fit(); }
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
    // The cells of full block `n`, read into the cache when in the file.
    const T* block_cells(std::size_t n) const;
    std::vector<stored> blocks_;
    std::vector<T> tail_;
    std::size_t size_ = 0;
    std::shared_ptr<spill_file> file_;
    mutable std::vector<T> cache_;
    mutable std::size_t cached_ = std::size_t(-1);
};

class column_cells {
public:
    enum class kind { any, integer, real, text, other };
    // A declared text column may keep its texts with their blanks trimmed.
    explicit column_cells(kind what = kind::any, bool trimmed = false) : what_(what), trimmed_(trimmed) {}
    // How a column of this declared type keeps its values: exact numbers
    // and money as texts, never through a floating number.
    static kind kind_of(const column_type& type);

    void append(const QVariant& value);
    // The cell of `row` (below size()).
    QVariant at(std::size_t row) const;
    std::size_t size() const { return size_; }
    // Bytes the cells hold in memory.
    std::size_t bytes() const;
    // Lets the room kept for more cells go.
    void shrink();

    // A temporary file for the cells of a large copy; every column of the
    // copy may share it.
    static std::shared_ptr<spill_file> new_spill_file();
    void spill_into(const std::shared_ptr<spill_file>& file);
    // Past this many cells a copy is large.
    static constexpr std::size_t spill_after = cell_blocks<qint64>::spill_after;

private:
    QVariant declared_at(std::size_t row) const;
    void to_general();
    std::uint32_t intern(const QVariant& value);
    bool null_at(std::size_t row) const { return !nulls_.empty() && nulls_[row]; }
    kind what_;
    bool trimmed_;
    std::size_t size_ = 0;
    std::vector<bool> nulls_;                    // a declared kind: a bit per cell
    int whole_type_ = QMetaType::UnknownType;   // no declared kind: whole numbers, while it holds only them
    bool general_ = false;
    // The characters of chars_ from the end of text `n` - 1 to that of `n`.
    QString text_between(const cell_blocks<qint64>& ends, std::size_t n) const;
    void add_chars(const QString& text);
    cell_blocks<qint64> whole_;                  // numbers; a declared text: each cell's end in chars_
    cell_blocks<std::uint32_t> refs_;            // general: into values_, or with the top bit into text_ends_
    std::vector<QVariant> values_;
    QHash<QString, std::uint32_t> texts_;
    std::optional<std::uint32_t> null_ref_;
    cell_blocks<char16_t> chars_;                // the texts not kept as values, one after the other
    cell_blocks<qint64> text_ends_;              // general: each such text's end in chars_
};

} // namespace kavon::store
