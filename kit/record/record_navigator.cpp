/*
 * Finds the key a record screen shows next, either from the register through source_ or from a
 * search result held in result_. go() chooses between the two by whether a result is set, so an
 * empty result means walking the register. A long result grows through read_more(), which the
 * steps call when they run out of keys, and row_ remembers where the walk stands. Keys taken from
 * a result are checked against the register before they are returned.
 */
#include "kit/record/record_navigator.h"

#include <algorithm>

namespace kavon::record {

namespace {

bool is_number(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

} // namespace

int compare_keys(const QVariant& a, const QVariant& b)
{
    // Both sides must be whole numbers for this branch. A number against a text falls to the text
    // comparison, where 10 comes before "9".
    if (is_number(a) && is_number(b)) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Codes compare bytewise, never by a language's collation.
    const QByteArray x = a.toString().toUtf8(), y = b.toString().toUtf8();
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::optional<QVariant> record_navigator::go(step where, const QVariant& shown)
{
    return has_result() ? result_step(where, shown) : register_step(where, shown);
}

std::optional<QVariant> record_navigator::register_step(step where, const QVariant& shown)
{
    switch (where) {
    case step::first:
        return source_.first_key();
    case step::last:
        return source_.last_key();
    case step::next:
    case step::previous: {
        const bool forward = where == step::next;
        std::optional<QVariant> found;
        if (shown.isValid()) {
            // With keys 1, 2 and 5 stored and 2 shown, next asks only for 3, does not find it and
            // falls through to the last key, 5. Under the nearest rule the source is asked for the
            // key after 2 instead.
            if (rule_ == step_rule::adjacent) {
                const QVariant neighbour(shown.toLongLong() + (forward ? 1 : -1));
                if (source_.exists(neighbour))
                    found = neighbour;
            } else {
                found = forward ? source_.key_after(shown) : source_.key_before(shown);
            }
        }
        if (found)
            return found;
        // Never wraps: past either end the same end is shown again.
        return forward ? source_.last_key() : source_.first_key();
    }
    }
    return std::nullopt;
}

bool record_navigator::read_more(qint64 at_least)
{
    if (!more_)
        return false;
    // Each read larger than the keys held, so that a walk to the end takes
    // a few reads.
    const qint64 batch = std::max<qint64>({at_least, 256, qint64(result_.size()) * 3});
    // With 256 keys held the batch is 768, which makes 1024, and the next is 3072.
    std::vector<QVariant> more = more_(qint64(result_.size()), batch);
    // Fewer keys than asked for mean the end, so the reader is dropped. A result that ends exactly
    // on a batch costs one more read, which comes back empty.
    if (qint64(more.size()) < batch)
        more_ = {};
    result_.insert(result_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return !more.empty();
}

bool record_navigator::find_in_result(const QVariant& key)
{
    for (int r = 0;; ++r) {
        // A miss reads the result to its end and leaves row_ untouched.
        if (r == int(result_.size()) && !read_more(0))
            return false;
        if (compare_keys(result_[size_t(r)], key) == 0) {
            row_ = r;
            return true;
        }
    }
}

std::optional<QVariant> record_navigator::result_step(step where, const QVariant& shown)
{
    // A key that select_in_result() could not find yet is settled now, before the step needs its
    // starting row. It is forgotten first, so the search for it runs once.
    if (selected_later_.isValid()) {
        const QVariant key = selected_later_;
        selected_later_ = QVariant();
        find_in_result(key);
    }
    if (where == step::last)
        while (read_more(0)) {
        }
    int count = int(result_.size());
    int row = row_ < 0 || row_ >= count ? 0 : row_;
    switch (where) {
    case step::first:
        row = 0;
        break;
    case step::last:
        row = count - 1;
        break;
    case step::next: {
        int found = -1;
        // The row order need not be the key order: in 4, 9, 6, 12 with 9 shown, the step passes
        // over 6 and stops at 12.
        for (int r = row;; ++r) {
            if (r == count) {
                if (!read_more(0))
                    break;
                count = int(result_.size());
            }
            if (!shown.isValid() || compare_keys(result_[size_t(r)], shown) > 0) {
                found = r;
                break;
            }
        }
        row = found < 0 ? count - 1 : found;
        break;
    }
    case step::previous: {
        int found = -1;
        for (int r = row; r >= 0; --r)
            if (!shown.isValid() || compare_keys(result_[size_t(r)], shown) < 0) {
                found = r;
                break;
            }
        row = found < 0 ? 0 : found;
        break;
    }
    }
    row_ = row;
    const QVariant key = result_[size_t(row)];
    if (source_.exists(key))
        return key;
    // The row's record went away after the search ran.
    return (where == step::next || where == step::last) ? source_.last_key() : source_.first_key();
}

std::optional<QVariant> record_navigator::after_delete(const QVariant& deleted)
{
    if (source_.exists(deleted))
        return deleted;
    if (auto after = source_.key_after(deleted))
        return after;
    return source_.last_key();
}

std::optional<QVariant> record_navigator::reshow(const QVariant& key)
{
    if (key.isValid() && source_.exists(key))
        return key;
    return source_.last_key();
}

void record_navigator::set_result(std::vector<QVariant> keys, int current_row)
{
    result_ = std::move(keys);
    more_ = {};
    selected_later_ = QVariant();
    row_ = result_.empty() ? -1 : std::clamp(current_row, 0, int(result_.size()) - 1);
}

void record_navigator::set_result(std::vector<QVariant> first, key_reader more)
{
    set_result(std::move(first));
    // The call above has cleared more_, so the reader is set after it. Without first keys it is
    // not kept, since has_result() would be false anyway.
    if (!result_.empty())
        more_ = std::move(more);
}

void record_navigator::clear_result()
{
    result_.clear();
    more_ = {};
    selected_later_ = QVariant();
    row_ = -1;
}

void record_navigator::set_result_row(int row)
{
    // Asks for at least the keys missing up to `row`. When the result ends before it, the current
    // row stays where it was.
    while (row >= int(result_.size()) && read_more(qint64(row) + 1 - qint64(result_.size()))) {
    }
    if (row >= 0 && row < int(result_.size())) {
        row_ = row;
        selected_later_ = QVariant();
    }
}

bool record_navigator::select_in_result(const QVariant& key)
{
    selected_later_ = QVariant();
    for (int r = 0; r < int(result_.size()); ++r)
        if (compare_keys(result_[size_t(r)], key) == 0) {
            row_ = r;
            return true;
        }
    if (!more_)
        return false;
    // True here means only that the key may still turn up; row_ stays put until result_step()
    // looks for it.
    selected_later_ = key;
    return true;
}

} // namespace kavon::record
