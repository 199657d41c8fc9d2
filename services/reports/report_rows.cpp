#include "services/reports/report_rows.h"

#include <QAbstractItemModel>

namespace kavon {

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

void report_rows::column_store::reserve(int rows)
{
    whole_.reserve(std::size_t(rows));
}

void report_rows::column_store::to_general()
{
    general_ = true;
    refs_.reserve(whole_.capacity());
    for (qint64 v : whole_) {
        QVariant value(v);
        value.convert(QMetaType(whole_type_));
        refs_.push_back(intern(value));
    }
    whole_.clear();
    whole_.shrink_to_fit();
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
    std::size_t n = whole_.capacity() * sizeof(qint64) + refs_.capacity() * sizeof(std::uint32_t) +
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
    for (column_store& c : out.columns_)
        c.reserve(rows);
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
