#include "services/reports/report_rows.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTemporaryFile>
#include <stdexcept>
#include <unistd.h>

namespace kavon {

// The temporary file of a large copy: blocks appended, read back by offset.
class spill_file {
public:
    spill_file() : file_(QDir::temp().filePath(QStringLiteral("kavon-report-XXXXXX"))) { usable_ = file_.open(); }
    // The offset the bytes were written at; -1 when they could not be.
    qint64 write(const void* data, qint64 size)
    {
        if (!usable_)
            return -1;
        const qint64 at = end_;
        if (!file_.seek(at) || file_.write(static_cast<const char*>(data), size) != size || !file_.flush()) {
            usable_ = false;   // a full disk: later blocks stay in memory
            return -1;
        }
        end_ += size;
        return at;
    }
    bool read(qint64 offset, void* data, qint64 size) const
    {
        char* out = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::pread(file_.handle(), out, std::size_t(size), off_t(offset));
            if (n <= 0)
                return false;
            out += n;
            offset += n;
            size -= n;
        }
        return true;
    }

private:
    QTemporaryFile file_;
    bool usable_ = false;
    qint64 end_ = 0;
};

template <typename T>
void cell_blocks<T>::push_back(T value)
{
    if (tail_.capacity() == 0)
        tail_.reserve(block);
    tail_.push_back(value);
    ++size_;
    if (tail_.size() == block)
        store_tail();
}

template <typename T>
void cell_blocks<T>::store_tail()
{
    stored b;
    if (file_ && size_ > spill_after)
        b.offset = file_->write(tail_.data(), qint64(tail_.size() * sizeof(T)));
    if (b.offset < 0)
        b.cells = std::move(tail_);
    blocks_.push_back(std::move(b));
    tail_ = std::vector<T>();
}

template <typename T>
T cell_blocks<T>::operator[](std::size_t i) const
{
    const std::size_t n = i / block;
    if (n == blocks_.size())
        return tail_[i % block];
    const stored& b = blocks_[n];
    if (b.offset < 0)
        return b.cells[i % block];
    if (cached_ != n) {
        cache_.resize(block);
        if (!file_->read(b.offset, cache_.data(), qint64(block * sizeof(T))))
            throw std::runtime_error("the report's temporary file cannot be read");
        cached_ = n;
    }
    return cache_[i % block];
}

template <typename T>
void cell_blocks<T>::clear()
{
    blocks_.clear();
    tail_ = std::vector<T>();
    cache_ = std::vector<T>();
    cached_ = std::size_t(-1);
    size_ = 0;
}

template <typename T>
std::size_t cell_blocks<T>::bytes() const
{
    std::size_t n = (tail_.capacity() + cache_.capacity()) * sizeof(T);
    for (const stored& b : blocks_)
        n += b.cells.capacity() * sizeof(T);
    return n;
}

template class cell_blocks<qint64>;
template class cell_blocks<std::uint32_t>;

namespace {

// Past this many distinct texts a column stops looking texts up and keeps
// further ones in its text buffer: a column of mostly different texts costs
// its characters and eight bytes a cell, never a table of every text.
constexpr int distinct_text_bound = 1 << 13;
constexpr std::uint32_t buffer_bit = 0x80000000u;

bool is_whole(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

void report_rows::column_store::spill_into(const std::shared_ptr<spill_file>& file)
{
    whole_.spill_into(file);
    refs_.spill_into(file);
}

void report_rows::column_store::to_general()
{
    general_ = true;
    for (std::size_t i = 0; i < whole_.size(); ++i) {
        QVariant value(whole_[i]);
        value.convert(QMetaType(whole_type_));
        refs_.push_back(intern(value));
    }
    whole_.clear();
    whole_type_ = QMetaType::UnknownType;
}

std::uint32_t report_rows::column_store::intern(const QVariant& value)
{
    if (!value.isValid()) {
        if (!null_ref_) {
            values_.emplace_back();
            null_ref_ = std::uint32_t(values_.size() - 1);
        }
        return *null_ref_;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (const auto it = texts_.constFind(text); it != texts_.constEnd())
            return *it;
        if (texts_.size() >= distinct_text_bound) {
            spans_.emplace_back(std::uint32_t(buffer_.size()), std::uint32_t(text.size()));
            buffer_ += text;
            return std::uint32_t(spans_.size() - 1) | buffer_bit;
        }
        values_.push_back(value);
        texts_.insert(text, std::uint32_t(values_.size() - 1));
        return std::uint32_t(values_.size() - 1);
    }
    values_.push_back(value);
    return std::uint32_t(values_.size() - 1);
}

void report_rows::column_store::append(const QVariant& value)
{
    if (!general_) {
        const int type = value.typeId();
        const bool first = whole_.empty() && whole_type_ == QMetaType::UnknownType;
        if (is_whole(type) && !value.isNull() && (first || type == whole_type_)) {
            whole_type_ = type;
            whole_.push_back(value.toLongLong());
            return;
        }
        to_general();
    }
    refs_.push_back(intern(value));
}

QVariant report_rows::column_store::at(int row) const
{
    if (!general_) {
        QVariant v(whole_[std::size_t(row)]);
        v.convert(QMetaType(whole_type_));
        return v;
    }
    const std::uint32_t ref = refs_[std::size_t(row)];
    if (ref & buffer_bit) {
        const auto& [start, length] = spans_[ref & ~buffer_bit];
        return buffer_.mid(start, length);
    }
    return values_[ref];
}

std::size_t report_rows::column_store::bytes() const
{
    std::size_t n = whole_.bytes() + refs_.bytes() +
                    values_.capacity() * sizeof(QVariant) + spans_.capacity() * 8 + std::size_t(buffer_.capacity()) * 2;
    for (const QVariant& v : values_)
        if (v.typeId() == QMetaType::QString)
            n += std::size_t(v.toString().capacity()) * 2 + 32;
    return n + std::size_t(texts_.size()) * 24;
}

report_rows::report_rows(QStringList columns, std::vector<QVariant> values)
    : names_(std::move(columns))
{
    rows_ = names_.isEmpty() ? 0 : static_cast<int>(values.size() / names_.size());
    columns_.resize(names_.size());
    if (std::size_t(rows_) > cell_blocks<qint64>::spill_after) {
        const auto file = std::make_shared<spill_file>();
        for (column_store& c : columns_)
            c.spill_into(file);
    }
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < names_.size(); ++c)
            columns_[c].append(values[std::size_t(r) * names_.size() + c]);
    build_index();
}

report_rows report_rows::snapshot(QAbstractItemModel& model, int role)
{
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    report_rows out;
    const int cols = model.columnCount();
    for (int c = 0; c < cols; ++c) {
        QString name = model.headerData(c, Qt::Horizontal, column_name_role).toString();
        // A grid over a declared table names its columns as the table does.
        if (name.isEmpty())
            name = model.headerData(c, Qt::Horizontal, Qt::UserRole).toString();
        if (name.isEmpty())
            name = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        out.names_ << name;
    }
    const int rows = model.rowCount();
    out.columns_.resize(cols);
    if (std::size_t(rows) > cell_blocks<qint64>::spill_after) {
        const auto file = std::make_shared<spill_file>();
        for (column_store& c : out.columns_)
            c.spill_into(file);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out.columns_[c].append(model.data(model.index(r, c), role));
    out.rows_ = rows;
    out.build_index();
    return out;
}

void report_rows::build_index()
{
    index_.clear();
    // The first of equal names wins, as a lookup by name would find it.
    for (int c = names_.size() - 1; c >= 0; --c)
        index_.insert(names_[c].toLower(), c);
}

int report_rows::column(const QString& name) const
{
    const int exact = names_.indexOf(name);
    if (exact >= 0)
        return exact;
    return index_.value(name.toLower(), -1);
}

QVariant report_rows::value(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= names_.size())
        return {};
    return columns_[std::size_t(column)].at(row);
}

std::size_t report_rows::cell_bytes() const
{
    std::size_t n = 0;
    for (const column_store& c : columns_)
        n += c.bytes();
    return n;
}

} // namespace kavon
