/*
 * Packs the cells of one column and gives them back by row number. A declared kind goes into
 * whole_ or values_ with a bit in nulls_; an undeclared column stays in whole_ while its cells
 * share one integer type, then moves for good to references in refs_. Numbers, references and
 * characters lie in cell_blocks, which fill a tail and, once it makes a full block, keep it in
 * memory or write it to the shared spill_file. Blocks already stored are never moved, so
 * spill_into affects only blocks completed after it.
 */
#include "database/store/column_cells.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryFile>
#include <algorithm>
#include <bit>
#include <stdexcept>
#include <unistd.h>

#include "database/schema.h"

namespace kavon::store {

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
        // The flush is needed because read goes through the file descriptor and would not see
        // bytes still in Qt's buffer. end_ moves on only after success, so an offset given out
        // covers a complete block.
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
            // pread may deliver fewer bytes than asked, hence the loop; zero (the file ends early)
            // or an error fails the whole read.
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
    // The tail grows by doubling up to one block, never past it (also after
    // a shrink): a full block holds no room to spare.
    if (tail_.size() == tail_.capacity())
        tail_.reserve(std::min(block, std::max<std::size_t>(16, tail_.capacity() * 2)));
    tail_.push_back(value);
    ++size_;
    if (tail_.size() == block)
        store_tail();
}

template <typename T>
void cell_blocks<T>::append(const T* cells, std::size_t count)
{
    while (count > 0) {
        // At least 1, since a tail that reaches a full block is stored at once and never waits
        // here full.
        const std::size_t n = std::min(count, block - tail_.size());
        if (tail_.size() + n > tail_.capacity()) {
            std::size_t room = std::max<std::size_t>(16, tail_.capacity() * 2);
            // With 10 cells held, room for 16 and 100 more to come, room goes 32, 64, 128 and one
            // reservation is enough.
            while (room < tail_.size() + n)
                room *= 2;
            tail_.reserve(std::min(block, room));
        }
        tail_.insert(tail_.end(), cells, cells + n);
        size_ += n;
        cells += n;
        count -= n;
        if (tail_.size() == block)
            store_tail();
    }
}

// Called only with a tail of exactly one block, already counted in size_. The first eight blocks
// (65,536 cells) therefore stay in memory, and the ninth is the first that may go to the file.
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

// The pointer holds until another spilled block is read into the cache or the cells change. Block
// number blocks_.size() means the tail, which has not been stored yet.
template <typename T>
const T* cell_blocks<T>::block_cells(std::size_t n) const
{
    if (n == blocks_.size())
        return tail_.data();
    const stored& b = blocks_[n];
    if (b.offset < 0)
        return b.cells.data();
    if (cached_ != n) {
        cache_.resize(block);
        if (!file_->read(b.offset, cache_.data(), qint64(block * sizeof(T))))
            throw std::runtime_error("the report's temporary file cannot be read");
        cached_ = n;
    }
    return cache_.data();
}

template <typename T>
T cell_blocks<T>::operator[](std::size_t i) const
{
    // Cell 20,000 is cell 3,616 of block 2. Nothing checks the index, so it must be below size().
    return block_cells(i / block)[i % block];
}

template <typename T>
void cell_blocks<T>::copy(std::size_t from, std::size_t count, T* out) const
{
    // A run may cross blocks: 5 cells from 8,190 on are 2 from block 0 and 3 from block 1.
    while (count > 0) {
        const std::size_t within = from % block;
        const std::size_t n = std::min(count, block - within);
        std::copy_n(block_cells(from / block) + within, n, out);
        out += n;
        from += n;
        count -= n;
    }
}

template <typename T>
void cell_blocks<T>::clear()
{
    blocks_.clear();
    tail_ = std::vector<T>();
    cache_ = std::vector<T>();
    // Without this, a new spilled block with the old number would pass for the cached one. file_
    // stays set, so cells appended later can still spill.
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

// The member templates are defined in this source file, so a further cell type needs its own line
// here to link.
template class cell_blocks<qint64>;
template class cell_blocks<std::uint32_t>;
template class cell_blocks<char16_t>;

namespace {

// Past this many distinct texts a column stops looking texts up and keeps
// further ones in its text buffer: a column of mostly different texts costs
// its characters and eight bytes a cell, never a table of every text.
constexpr int distinct_text_bound = 1 << 13;
// Marks a reference as an index into text_ends_ rather than values_, which leaves 31 bits for the
// index itself.
constexpr std::uint32_t buffer_bit = 0x80000000u;

// The integer types whose values all fit the qint64 cells of whole_. ULongLong is left out because
// its upper half does not; such a cell is kept as a variant.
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

column_cells::kind column_cells::kind_of(const column_type& t)
{
    using b = column_type::base;
    if (t.is_integer())
        return kind::integer;
    if (t.kind == b::real || t.kind == b::float_)
        return kind::real;
    if (t.is_text() || t.kind == b::numeric || t.kind == b::money)
        return kind::text;
    return kind::other;
}

std::shared_ptr<spill_file> column_cells::new_spill_file()
{
    // Built here because the header only declares spill_file. If the file cannot be opened, its
    // writes return -1 and the blocks stay in memory.
    return std::make_shared<spill_file>();
}

// The runs share one file, their blocks mixed and found by offset, but each counts its own cells
// towards spill_after. nulls_ and values_ stay in memory at any size.
void column_cells::spill_into(const std::shared_ptr<spill_file>& file)
{
    whole_.spill_into(file);
    refs_.spill_into(file);
    chars_.spill_into(file);
    text_ends_.spill_into(file);
}

void column_cells::shrink()
{
    // Only the tails can have room to spare; full blocks have none.
    whole_.shrink();
    refs_.shrink();
    nulls_.shrink_to_fit();
    values_.shrink_to_fit();
    chars_.shrink();
    text_ends_.shrink();
}

void column_cells::add_chars(const QString& text)
{
    chars_.append(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

QString column_cells::text_between(const cell_blocks<qint64>& ends, std::size_t n) const
{
    // Both ends are copied out before the next read, as they may lie in different blocks and
    // reload the cache.
    const std::size_t begin = n == 0 ? 0 : std::size_t(ends[n - 1]);
    const std::size_t end = std::size_t(ends[n]);
    QString text(qsizetype(end - begin), Qt::Uninitialized);
    chars_.copy(begin, end - begin, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// Turns the plain numbers into references, in row order and with their own type restored. It runs
// before the cell that caused it is added, so refs_ stays aligned with the rows. general_ is never
// set back.
void column_cells::to_general()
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

// Returns the reference for a cell of an undeclared column. Invalid values share one entry and
// texts are looked up, while any other value gets a new entry even if it repeats.
std::uint32_t column_cells::intern(const QVariant& value)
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
        // Texts met before the bound are still found above; a new one is now written out at each
        // occurrence. The first gets reference 0x80000000, the second 0x80000001.
        if (texts_.size() >= distinct_text_bound) {
            add_chars(text);
            text_ends_.push_back(qint64(chars_.size()));
            return std::uint32_t(text_ends_.size() - 1) | buffer_bit;
        }
        values_.push_back(value);
        texts_.insert(text, std::uint32_t(values_.size() - 1));
        return std::uint32_t(values_.size() - 1);
    }
    values_.push_back(value);
    return std::uint32_t(values_.size() - 1);
}

namespace {

// A cell's text. A decimal column the engine hands as a binary number is
// written in plain digits as the engine would write it: a number's own
// text would give the shortest form, an exponent for a round one
// (100000 as "1e+05").
QString cell_text(const QVariant& value, bool trimmed)
{
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return trimmed ? value.toString().trimmed() : value.toString();
}

} // namespace

void column_cells::append(const QVariant& value)
{
    ++size_;
    if (what_ != kind::any) {
        const bool null = !value.isValid() || value.isNull();
        nulls_.push_back(null);
        switch (what_) {
        // A NULL still takes a cell, so that the position in whole_ remains the row; nulls_ tells
        // it from a real 0.
        case kind::integer: whole_.push_back(null ? 0 : value.toLongLong()); break;
        case kind::real: whole_.push_back(std::bit_cast<qint64>(null ? 0.0 : value.toDouble())); break;
        case kind::text:
            if (!null)
                add_chars(cell_text(value, trimmed_));
            // Pushed for a NULL too, repeating the previous end: "ab", NULL, "c" give 2, 2, 3, and
            // row 2 reads characters 2 to 3.
            whole_.push_back(qint64(chars_.size()));
            break;
        case kind::other:
        case kind::any: values_.push_back(value); break;
        }
        return;
    }
    if (!general_) {
        const int type = value.typeId();
        const bool first = whole_.empty() && whole_type_ == QMetaType::UnknownType;
        // A NULL or a second integer type ends the plain form, which has one type for all its
        // cells and no mark for NULL.
        if (is_whole(type) && !value.isNull() && (first || type == whole_type_)) {
            whole_type_ = type;
            whole_.push_back(value.toLongLong());
            return;
        }
        to_general();
    }
    refs_.push_back(intern(value));
}

QVariant column_cells::at(std::size_t row) const
{
    if (what_ != kind::any)
        return declared_at(row);
    if (!general_) {
        QVariant v(whole_[row]);
        v.convert(QMetaType(whole_type_));
        return v;
    }
    const std::uint32_t ref = refs_[row];
    if (ref & buffer_bit)
        return text_between(text_ends_, ref & ~buffer_bit);
    return values_[ref];
}

// The type read back is that of the kind, not of the value appended: an Int comes back as a
// qint64, a numeric as text.
QVariant column_cells::declared_at(std::size_t row) const
{
    switch (what_) {
    case kind::any: break;
    case kind::integer: return null_at(row) ? QVariant() : QVariant(whole_[row]);
    case kind::real: return null_at(row) ? QVariant() : QVariant(std::bit_cast<double>(whole_[row]));
    case kind::text: return null_at(row) ? QVariant() : QVariant(text_between(whole_, row));
    case kind::other: return null_at(row) ? QVariant() : values_[row];
    }
    return {};
}

// An estimate of memory only: spilled blocks count nothing beyond the cached one, and variants
// other than texts count just their own size.
std::size_t column_cells::bytes() const
{
    std::size_t n = whole_.bytes() + refs_.bytes() + nulls_.capacity() / 8 + values_.capacity() * sizeof(QVariant) +
                    chars_.bytes() + text_ends_.bytes();
    for (const QVariant& v : values_)
        if (v.typeId() == QMetaType::QString)
            n += std::size_t(v.toString().capacity()) * 2 + 32;
    return n + std::size_t(texts_.size()) * 24;
}

} // namespace kavon::store
