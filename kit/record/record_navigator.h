#pragma once
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace kavon::record {

// Where a register's keys come from. A key is whatever identifies one record
// of the register (a company code, a user serial, a person code as text);
// keys of one register compare with compare_keys().
class record_source {
public:
    virtual ~record_source() = default;
    virtual std::optional<QVariant> first_key() = 0;
    virtual std::optional<QVariant> last_key() = 0;
    // The nearest stored key above / below `key` (which need not exist).
    virtual std::optional<QVariant> key_after(const QVariant& key) = 0;
    virtual std::optional<QVariant> key_before(const QVariant& key) = 0;
    virtual bool exists(const QVariant& key) = 0;
};

// Numbers compare as numbers, texts as texts (bytewise, as codes do).
int compare_keys(const QVariant& a, const QVariant& b);

enum class step { first, previous, next, last };

// How next and previous find their neighbour when no result list is shown.
enum class step_rule {
    nearest,    // the nearest stored key beyond the shown one
    adjacent    // the shown number plus or minus one, and only that number
};

// Moves through a register the way every record screen does, and never
// wraps: next after the last record falls back to the last record, previous
// before the first to the first; a register with no record gives nothing
// (the screen shows its empty state).
//
// While a search result is set, the four steps walk the result in its own
// order instead of the whole register: next goes forward from the current
// result row to the first row whose key is larger than the shown key (else
// the result's last row), previous backward to the first smaller key (else
// the result's first row). A result row whose record has gone meanwhile
// falls back to the register's last record (next, last) or first record
// (previous, first).
//
// A long result need not be read whole: its first keys are set and the
// rest read as a step reaches them (last reads them all).
class record_navigator {
public:
    explicit record_navigator(record_source& source, step_rule rule = step_rule::nearest)
        : source_(source), rule_(rule) {}

    // The key to show after the step, starting from the shown key (invalid
    // when nothing is shown); nullopt: nothing to show.
    std::optional<QVariant> go(step where, const QVariant& shown);

    // The key to show after the shown record was deleted: the record that
    // now holds the deleted key (a register that closes gaps) or the nearest
    // larger one, else the last record.
    std::optional<QVariant> after_delete(const QVariant& deleted);

    // The key to show again after a cancel or a failed reload: the key when
    // it still exists, else the last record.
    std::optional<QVariant> reshow(const QVariant& key);

    // --- search result ------------------------------------------------------
    void set_result(std::vector<QVariant> keys, int current_row = 0);
    // Up to `count` keys of the result from `offset` on, in its order; fewer
    // at its end.
    using key_reader = std::function<std::vector<QVariant>(qint64 offset, qint64 count)>;
    // A result whose first keys are `first`, the rest read through `more`.
    void set_result(std::vector<QVariant> first, key_reader more);
    void clear_result();
    bool has_result() const { return !result_.empty(); }
    // The result's keys read so far.
    const std::vector<QVariant>& result() const { return result_; }
    int result_row() const { return row_; }
    void set_result_row(int row);
    // Makes the result row holding `key` current (the first such row);
    // false when the result does not hold it. In a result not read whole a
    // key beyond the keys read is looked for when a step needs it.
    bool select_in_result(const QVariant& key);

private:
    std::optional<QVariant> register_step(step where, const QVariant& shown);
    std::optional<QVariant> result_step(step where, const QVariant& shown);
    // Reads further keys of the result; false when none are left.
    bool read_more(qint64 at_least);
    bool find_in_result(const QVariant& key);

    record_source& source_;
    step_rule rule_;
    std::vector<QVariant> result_;
    key_reader more_;          // set while keys are left to read
    QVariant selected_later_;  // a key to select once the result is read that far
    int row_ = -1;
};

} // namespace kavon::record
