/*
 * Feeds a table view from a list of register numbers, fetching the shown texts through the page
 * reader on demand. data finds the page of a row through page_of, which returns a kept page or
 * reads the 200 numbers around that row and files the texts under them. The numbers must ascend,
 * since page_of matches the rows read to them in a single forward pass.
 */
#include "secretariat/letters_ui/letter_result_model.h"

#include <algorithm>

#include "database/db_error.h"

namespace kavon::secretariat {

letter_result_model::letter_result_model(page_reader read, letters::letter_kind kind, QObject* parent)
    : QAbstractTableModel(parent), read_(std::move(read))
{
    for (const letters::result_column& c : letters::letter_store::result_columns(kind))
        captions_ << c.caption;
}

void letter_result_model::set_numbers(std::vector<qint64> numbers)
{
    beginResetModel();
    numbers_ = std::move(numbers);
    // Pages are known by their first row alone, so an old page would answer for rows of the new
    // result.
    pages_.clear();
    endResetModel();
}

qint64 letter_result_model::number(int row) const
{
    // 0 stands for no letter at that row.
    return row >= 0 && row < int(numbers_.size()) ? numbers_[size_t(row)] : 0;
}

int letter_result_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(numbers_.size());
}

int letter_result_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(captions_.size());
}

QVariant letter_result_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
        return captions_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

const letter_result_model::page& letter_result_model::page_of(int row) const
{
    // Row 450 belongs to the page starting at 400. With 523 numbers that page ends at 523 and
    // holds 123 rows.
    const int first = row - row % page_rows;
    const auto found = std::find_if(pages_.begin(), pages_.end(), [first](const page& p) { return p.first == first; });
    if (found != pages_.end())
        return *found;
    page p;
    p.first = first;
    const int last = std::min(int(numbers_.size()), first + page_rows);
    const std::vector<qint64> wanted(numbers_.begin() + first, numbers_.begin() + last);
    p.rows.assign(size_t(last - first), QStringList());
    try {
        // The letters come back in ascending number, as the result holds them;
        // a letter deleted since leaves its row blank.
        const routines::record_set read = read_(wanted);
        // If 5, 7 and 9 were wanted and 5 and 9 come back, `at` skips over 7 and its row stays
        // empty.
        int at = 0;
        for (int r = 0; r < read.size(); ++r) {
            const qint64 n = read.value(r, QStringLiteral("daftar_num")).toLongLong();
            while (at < int(wanted.size()) && wanted[size_t(at)] < n)
                ++at;
            if (at == int(wanted.size()))
                break;
            QStringList texts;
            for (const QVariant& v : read.rows()[size_t(r)])
                texts << v.toString().trimmed();
            p.rows[size_t(at)] = texts;
        }
    } catch (const db_error&) {
        // Shown blank; the next look reads the page again.
        static const page blank;
        return blank;
    }
    // The page read longest ago goes first, even if it was looked at since; at most 16 pages, or
    // 3200 rows, are held.
    if (pages_.size() >= pages_kept)
        pages_.pop_front();
    pages_.push_back(std::move(p));
    return pages_.back();
}

QVariant letter_result_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(numbers_.size()) || role != Qt::DisplayRole)
        return {};
    const page& p = page_of(index.row());
    const size_t r = size_t(index.row() - p.first);
    return r < p.rows.size() ? p.rows[r].value(index.column()) : QVariant();
}

} // namespace kavon::secretariat
