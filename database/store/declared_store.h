#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/next_number.h"
#include "database/store/declared_query.h"
#include "database/store/save_outcome.h"
#include "database/module_log.h"
#include "database/system_log.h"

namespace kavon {
class connection;
struct table_def;
}

namespace kavon::store {

// The lock a write of a table's records takes when its register declares
// none of its own.
inline QString table_lock(const QString& table) { return QStringLiteral("store:") + table.toLower(); }

// One row as a store reads and writes it: declared column names with their
// values, in order. Names compare without regard to case.
class declared_row {
public:
    declared_row() = default;
    declared_row(std::initializer_list<std::pair<QString, QVariant>> values);
    // The row of `columns` (names distinct) holding `values` in their order
    // (a value missing reads NULL).
    declared_row(QStringList columns, QVariantList values);

    // The value of a column; an invalid QVariant when the row has none.
    QVariant value(const QString& column) const;
    // The value as text: NULL and absent read as an empty text.
    QString text(const QString& column) const;
    bool contains(const QString& column) const { return index(column) >= 0; }
    // Sets a column's value, adding the column at the end when it is new.
    void set(const QString& column, const QVariant& value);
    void remove(const QString& column);

    const QStringList& columns() const { return columns_; }
    const QVariantList& values() const { return values_; }
    int size() const { return int(columns_.size()); }
    bool empty() const { return columns_.isEmpty(); }
    bool operator==(const declared_row&) const = default;

private:
    int index(const QString& column) const;
    QStringList columns_;
    QVariantList values_;
};

// What a store is declared over.
//  - table, key_columns: the declared table and the columns that name one
//    record (usually its number);
//  - scope: column = value pairs every row of this store holds (the
//    company, a document kind); bound into every statement and written into
//    every inserted row;
//  - columns: what load() reads (empty: every declared column);
//  - owned: what this store writes on update and compares in the stale-row
//    check (empty: the read columns); other columns keep what other
//    screens gave them;
//  - identity: owned columns whose difference means the key now holds
//    another record (vanished) rather than the same record changed;
//  - trim: text values are written and compared trimmed;
//  - lock: the scope of the lock every write holds for its transaction
//    (empty: one per table), so checks made before writing still hold;
//  - log_actor, log_texts: who writes the system-log row each write adds,
//    and the text before the key in its attach column (insert and update
//    share `log_save_text`); no log row when `log_actor` is unset;
//  - log_module: the module's activity log the rows go to (unset: the
//    system log);
//  - log_update_word: the action word of an update's log row (empty: the
//    common update word);
//  - uncompared: owned columns written but left out of the stale-row
//    check (marks other writes set on their own).
// A numbering scope a write holds: the lock next_number takes on `column`
// of `table` within `scope` (a company and a document kind). Every write
// against a numbered document takes its scopes first, before its table's
// lock and before it reads the stored row, so a save, a delete, a move and
// a referral of one document never interleave.
struct scope_lock {
    QString table;
    QString column;
    number_scope scope;
};

struct table_decl_view {
    QString table;
    QStringList key_columns;
    number_scope scope;
    QStringList columns;
    QStringList owned;
    QStringList identity;
    bool trim = true;
    QString lock;
    std::optional<companies::log_actor> log_actor;
    QString log_save_text;
    QString log_remove_text;
    // The module's activity log the row goes to; unset: the system log.
    std::optional<companies::module_log> log_module{};
    QString log_update_word{};
    QStringList uncompared{};
    QStringList untrimmed{}; // text columns written as given even when `trim` is on
    std::vector<scope_lock> scope_locks{}; // taken first, in the order of their keys
};

// Whether a store that trims (`trim`) writes the column's text trimmed: a
// text column not listed in `untrimmed` and not a date. A date is written
// as the box gives it, its mask kept: the empty date "    /  /  " stays ten
// characters, never "/  /".
bool trims_column(const column_def& column, bool trim, const QStringList& untrimmed);

// Takes the scopes' locks in one order for every writer (the order of
// their lock keys), whatever order they are listed in. Inside a
// transaction.
void lock_scopes(connection& conn, const std::vector<scope_lock>& scopes);

// Runs `work`, one whole transaction, and once more when the engine ended
// it to break a deadlock; a second deadlock is `plainly`'s to say (no
// engine message reaches a user). Its waits for locks are bounded: one
// that ran out is `plainly`'s at once. Inside a caller's transaction the
// work runs once and the deadlock or the wait goes up to the caller.
template <typename Work, typename Plainly>
auto once_more_on_deadlock(connection& conn, Work&& work, Plainly&& plainly) -> decltype(work());
bool outside_transaction(const connection& conn);

// How a new record gets its number: largest plus one of `column` within the
// store's scope, taken under the lock inside the saving transaction. With
// `column` empty the row brings its own key. A number past `largest` (0: the
// column type's limit) refuses the save with `used_up_message`.
struct numbering {
    QString column;
    qint64 largest = 0;
    QString used_up_message{};
};

// What a register adds to a write, inside its transaction.
//  - check: after the lock and the stale-row check, before anything is
//    written; `stored` is the stored row (none on insert); may adjust the
//    row to write; a returned outcome stops the write with nothing written.
//  - write: replaces the store's own INSERT or UPDATE, for a record kept
//    as several rows of one key (a collection's member lines): it gets the
//    row to write, numbered and scoped.
//  - after: once the row is written or deleted, before the log row (the
//    rows that go with the record: settings, lines).
//  - erase: replaces the store's own DELETE (and its renumbering), for a
//    record whose numbering removes it with every row that hangs on it; a
//    returned outcome stops the delete (the step wrote nothing).
struct save_steps {
    std::function<std::optional<save_outcome>(const declared_row* stored, declared_row& row)> check;
    std::function<void(const declared_row& row)> write;
    std::function<void(const declared_row& row)> after;
    std::function<std::optional<save_outcome>(const declared_row& stored)> erase;
};

// The store of one declared register: read by key, insert with the next
// number, update in place after the stale-row check, delete with optional
// gap-closing renumbering, each write one transaction with its log row
// written through the system-log writer.
class declared_store {
public:
    using scope = number_scope;

    declared_store(connection& conn, QString table, QStringList key_columns, scope where = {});
    declared_store(connection& conn, table_decl_view view);

    declared_store& set_columns(const QStringList& columns);
    declared_store& set_owned(const QStringList& columns);
    declared_store& set_identity(const QStringList& columns);
    declared_store& set_trim(bool trim);
    declared_store& set_lock(const QString& lock);
    declared_store& set_log(const companies::log_actor& actor, const QString& save_text,
                            const QString& remove_text = {});
    // The log rows go to this module's activity log instead of the system
    // log.
    declared_store& set_log_module(companies::module_log module);

    // The record of a key (a QVariantList when there are several key
    // columns), with the read columns; nullopt when none is stored.
    std::optional<declared_row> load(const QVariant& key);
    // A query over this store's rows and read columns (scope applied).
    declared_query query() const;

    save_outcome insert(declared_row row, const numbering& number = {}, const save_steps& steps = {});
    // Inside the transaction: the stored row of the loaded key must still be
    // the loaded record (vanished otherwise) with the owned values as loaded
    // (changed otherwise); then the owned columns are updated in place.
    save_outcome update(declared_row row, const declared_row& loaded, const save_steps& steps = {});
    // Deletes the rows of the loaded key after the same check. With
    // `renumber`, every later number of the scope moves one down, in two
    // steps through negative numbers so no number is held twice midway.
    save_outcome remove(const declared_row& loaded, bool renumber = false, const save_steps& steps = {});
    // A write beside the record of the loaded key that leaves the record
    // itself alone (lines sent for a document): one transaction under the
    // lock, then `locks` (further locks, when given), the same stale-row
    // check as an update (vanished, changed), then `work` with the stored
    // row. An outcome of the work stops it: the work refuses before it
    // writes. No log row of the store's own. Done with the loaded key.
    save_outcome hold(const declared_row& loaded, const std::function<void()>& locks,
                      const std::function<std::optional<save_outcome>(const declared_row& stored)>& work);

    // The two rows hold the same owned values (text trimmed when the store
    // trims; NULL reads as empty text or zero).
    bool same_owned(const declared_row& a, const declared_row& b) const;
    // The row with its text values trimmed (as the store writes them).
    declared_row trimmed(declared_row row) const;

    const table_decl_view& view() const { return view_; }
    const table_def& table() const { return *table_; }
    connection& conn() const { return conn_; }

private:
    void declare(QStringList& names) const;
    QStringList read_columns() const;
    QStringList owned_columns() const;
    QVariantList key_values(const declared_row& row) const;
    QVariantList key_values(const QVariant& key) const;
    QString key_where(QVariantList& params, const QVariantList& keys) const;
    // Under the lock, before an update or delete writes: the loaded row
    // against the stored one (vanished, changed meanwhile), then the
    // caller's check; an outcome stops the write. A delete's `row` becomes
    // the stored row.
    std::optional<save_outcome> stale_or_refused(const declared_row& loaded, const save_steps& steps,
                                                 std::optional<declared_row>& stored, declared_row& row, bool deleting);
    void lock();
    save_outcome insert_once(declared_row row, const numbering& number, const save_steps& steps);
    save_outcome update_once(declared_row row, const declared_row& loaded, const save_steps& steps);
    save_outcome remove_once(const declared_row& loaded, bool renumber, const save_steps& steps);
    save_outcome hold_once(const declared_row& loaded, const std::function<void()>& locks,
                           const std::function<std::optional<save_outcome>(const declared_row& stored)>& work);
    void insert_row(const declared_row& row);
    void log(const QString& amal, const QString& text, const QVariant& key);
    QVariant written(const QString& column, const QVariant& value) const;

    connection& conn_;
    const table_def* table_;
    table_decl_view view_;
    // The load statement as the store's query spells it for keys that are
    // all values, with the scope's bound values: made by the first such
    // load, so that the next ones bind their keys only (until the read
    // columns change).
    struct load_statement {
        QString sql;
        QVariantList scope_params;
        QStringList columns;
    };
    std::optional<load_statement> load_;
};

template <typename Work, typename Plainly>
auto once_more_on_deadlock(connection& conn, Work&& work, Plainly&& plainly) -> decltype(work())
{
    const bool outermost = outside_transaction(conn);
    // A write of its own waits a bounded time for the locks it needs; one
    // that waited in vain (another station's long run holds them) gives up
    // at once, said as plainly as a second deadlock.
    std::optional<bounded_lock_wait> bounded;
    if (outermost)
        bounded.emplace(conn);
    for (int attempt = 0;; ++attempt) {
        try {
            return work();
        } catch (const db_error& e) {
            if (!outermost || (e.number() != deadlock_error && e.number() != lock_wait_error))
                throw;
            if (attempt == 0 && e.number() == deadlock_error)
                continue;
            return plainly();
        }
    }
}

} // namespace kavon::store
