#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/module_log.h"
#include "database/next_number.h"
#include "database/store/declared_store.h"
#include "database/store/save_outcome.h"
#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::store {

// Who works with a store: the session's connection, the company worked in,
// the acting user (log rows) and the rights held. One value handed to every
// store instead of loose numbers.
struct login {
    connection* conn = nullptr;
    short company = 0;
    companies::log_actor actor{};
    // The session's date, Persian yyyy/mm/dd, for registers that date a
    // new record; empty: the register reads the server's date.
    QString today{};
    // Whether a right is held; unset: every right (a first run, a tool).
    std::function<bool(const QString& key)> may{};

    connection& db() const;
    bool allowed(const QString& key) const { return !may || may(key); }
};

// A column numbered within a sequence the row itself names (a film's code
// at its festival): on every save, inside the write's transaction and under
// the lock of that sequence, the row takes the number of a stored row of the
// same sequence agreeing on `shared_by` (trimmed), else the sequence's
// largest plus one. The sequence is the company and the row's `scope`
// columns (trimmed).
struct scoped_number {
    QString column;
    QStringList scope;
    QStringList shared_by{};
};

// A combination of columns no two records of the register may share within
// its scope. With `fold`, texts compare as same_text does (blanks, case, the
// forms of kaf and yeh); the statement narrows the rows by length and the
// rest is compared here. Several columns are compared joined, as one name
// (a natural person's name and family). `when` may narrow the rule to some
// rows (a kind of person); unset: every row.
struct unique_rule {
    QStringList columns;
    QString message;
    QString focus;
    bool fold = true;
    // Compared only when the record is new or one of the columns changed
    // (a stored duplicate made before the rule does not block other edits).
    bool only_when_changed = true;
    // Extra equalities the other rows must meet (the same kind); values
    // taken from the row being saved.
    QStringList same_as_row{};
    // When set and false for the row, the rule does not apply.
    std::function<bool(const declared_row& row)> applies{};
    // Appended to the message: the key of the holder (" شماره سريال 12").
    std::function<QString(const declared_row& holder)> detail{};
    // Compared with every row of the company, not only the rows of the
    // register's own scope (one kind of person against both kinds).
    bool company_wide = false;
};

// Rows of another table that belong to a record and are written with it, in
// the same transaction: phones of a person, places of an item, lines of a
// letter. `link` names the child's columns holding the parent's key values,
// in the order of the parent's key columns; the child's company column (when
// the parent has one and the child declares it) follows the parent's.
// A save replaces the record's child rows by the rows given; a delete
// removes them. Lines are read in `order` (then the declared columns).
struct child_decl {
    QString name;            // the name the lines travel under (empty: the table)
    QString table;
    QStringList link;
    QStringList columns;     // the columns the screen owns and compares
    QString order;           // a line number column, renumbered 1.. on save when `number_lines`
    bool number_lines = false;
    // Fixed equalities of the child's rows (a kind code), bound on read and
    // written into every line.
    number_scope scope;
    // A line whose every owned column is blank is not stored.
    bool skip_blank = true;
    // A line with any of these columns blank is not stored either.
    QStringList needed;
    // What a blank column of a line is stored as (a place without a
    // warehouse: "0").
    QVariantMap blank_as;
    // Lines are read in `order` and then in their columns' order; with
    // false a table without a line column gives them as it holds them.
    bool sorted = true;
    // Columns a line shows and never writes nor compares: `column` of the
    // row of `table` whose `key` is the line's `from` (the company's row
    // when `table` has the company column), read in as `as`; empty when
    // there is none.
    struct shown_column {
        QString as;
        QString from;
        QString table;
        QString key;
        QString column;
    };
    std::vector<shown_column> shown;
    // A line is stored only when one of these columns is not blank (a
    // referral with a date or a place); empty: no such rule.
    QStringList needed_any;
    // Stored lines holding a value (not blank, not 0) in any of these
    // columns carry another part of the system's data (an answer, a
    // cartable item): a save neither removes nor rewrites them and passes
    // by a given line whose `order` is such a line's. A delete of the
    // record removes them with it; a record given another key leaves them
    // under the old one (a register that renumbers refuses that itself).
    QStringList kept_if_set;
    // With `kept_if_set`: the kept lines are not the record's own, so
    // another writer adding, changing or removing one while the record is
    // on screen (a run's rows of an asset card) is no change of the record;
    // the stale-row check compares only the other lines.
    bool kept_uncompared = false;
    // `order` is the line's position among the lines given, from 0, blank
    // lines counted (a skipped line leaves a gap), while no line is kept;
    // once one is, a given line keeps the `order` it carries and a line
    // without one takes the largest stored plus one.
    bool order_by_position = false;
    // A text longer than its column is cut to the column's width.
    bool fit_widths = false;
    // Columns of the record written into every line as well: a record kept
    // only as its lines, each repeating the record's own values, in the
    // register's own table (a delete's renumbering of that table moves
    // those lines already).
    QStringList repeated{};

    QString travel_name() const { return name.isEmpty() ? table : name; }
};

class usage_registry;

// Where the register's codes are used and what that means for a write:
// the code of `column` is looked up in the usage registry's `domain`
// inside the lock. A used record keeps the `keep` columns as loaded; when
// `question` is given the user is asked first (answer token "in_use"). A
// used record is not deleted: the refusal is the usage place's message.
struct usage_decl {
    QString domain;
    QString column;          // empty: the last key column
    QStringList keep;
    QString question;
    // Asked (and kept) whenever the record is used, not only when a kept
    // column was changed.
    bool ask_always = false;
    // The question begins with the usage place's message.
    bool question_names_use = false;
    bool refuse_delete = true;
    // The usage place's message is shown on its own before the question
    // (a use without a message of its own shows nothing first).
    bool use_shown_first = false;
    // A used record may not change its `keep` columns at all: the save is
    // refused with the usage place's message (focus on `change_focus`)
    // instead of keeping them as loaded.
    bool refuse_change = false;
    QString change_focus{};
    // The domain's places in the register's own order and words
    // (usage_registry::arranged); unset: the domain's as declared.
    std::shared_ptr<const usage_registry> places{};
};

// One register declared once: its table and key, the company column, the
// columns it reads and owns, how it numbers new records, what must be
// unique, its child tables, its code domain, its log texts and the change
// stamp of the shared lists it feeds. Stores, the default record rules and
// screens read it; a register adds hooks only where it decides something no
// declaration says.
struct register_decl;

class register_store;

// A record with its child lines, as a register store reads and writes it.
struct declared_record {
    declared_row row;
    QMap<QString, std::vector<declared_row>> lines;

    bool operator==(const declared_record&) const = default;
};

struct record_hooks {
    // Inside the transaction, after the lock and the stale-row check and
    // before the use and unique checks; `stored` is null for a new record.
    // May change the row (zero-pad a code) or stop the write.
    std::function<std::optional<save_outcome>(register_store& store, const declared_row* stored, declared_row& row,
                                              const answers& agreed)>
        check;
    // Inside the transaction, right after `check` (and the write's own
    // check): the row to write with the lines given, for a register whose
    // checks look at its lines too or go on past the row's (the order of a
    // date among its neighbours). May stop the write.
    std::function<std::optional<save_outcome>(register_store& store, const declared_row* stored,
                                              const declared_row& row,
                                              const QMap<QString, std::vector<declared_row>>& lines)>
        check_lines;
    // Inside the transaction, once the record and its lines are written
    // (`removed`: deleted), before the log row.
    std::function<void(register_store& store, const declared_row& row, bool removed)> after;
    // Inside a save's transaction, once the record and its lines are
    // written under the key it keeps (after `rekeyed`, before `after`): the
    // lines as `prepare` left them, those under a name no child travels by
    // among them, for a register that writes what the lines say of the
    // lines another writer keeps (their place among the record's).
    std::function<void(register_store& store, const declared_row& row,
                       const QMap<QString, std::vector<declared_row>>& lines)>
        lines_written;
    // Inside the transaction, when a save gave the record another key
    // (`old_key` as key_of hands it on): what hangs on the old key moves.
    std::function<void(register_store& store, const QVariant& old_key, const declared_row& row)> rekeyed;
    // Inside the transaction, once a new record and its lines are written
    // (before `after`): the rows a new record brings with it.
    std::function<void(register_store& store, const declared_row& row)> created;
    // Before a delete, inside the lock and after the stale-row check (a
    // record some rule keeps): an outcome stops the delete.
    std::function<std::optional<save_outcome>(register_store& store, const declared_row& stored)> before_remove;
    // Replaces the store's own DELETE: a register whose numbering removes
    // the record with every row hanging on it and closes the gap. After
    // before_remove; an outcome stops the delete (nothing written by it).
    std::function<std::optional<save_outcome>(register_store& store, const declared_row& stored)> erase;
    // Before a save's transaction: the record as typed becomes the record
    // as stored (amounts read, flags made 0/1, a code padded, lines left
    // out or numbered); `loaded` is null for a new record.
    std::function<void(register_store& store, declared_record& record, const declared_record* loaded)> prepare;
    // Inside a save's transaction, after `after`: the row written and the
    // stored row it replaced (null for a new record), for what follows a
    // change of key (rows of other stores moved to the new key).
    std::function<void(register_store& store, const declared_row& row, const declared_row* before)> after_save;
};

// One write's own steps, beside the register's hooks: what the caller's
// screen typed reaches them as this call's captured arguments, never
// through a member of the caller. Each runs right after the register's
// hook of its name, inside the same transaction.
struct write_hooks {
    std::function<std::optional<save_outcome>(register_store& store, const declared_row* stored, declared_row& row)>
        check;
    std::function<void(register_store& store, const declared_row& row, bool removed)> after;
    std::function<std::optional<save_outcome>(register_store& store, const declared_row& stored)> before_remove;
};

// A serial the user types in a record screen's serial box instead of one
// the store gives: whole digits, at most `places`. New proposes the largest
// plus one (register_store::proposed_key, nothing reserved); a save first
// refuses a serial blank, not digits, longer than `places` or 0
// (`missing`), then the register's required columns, and then, inside its
// transaction under the register's lock, a serial another record of the
// scope holds (`taken`), whether the record is new or moves to it. A shown
// record saved under another serial moves there with its lines.
struct typed_serial {
    QString missing;
    QString taken;
    QString focus;          // the serial box: the focus of both refusals
    int places = 5;
};

// A column a save refuses blank (its text trimmed), with its message and
// the box to focus (empty: the column's own box).
struct required_column {
    QString column;
    QString message;
    QString focus{};
};

struct register_decl {
    QString table;
    QStringList key_columns;
    // The column holding the company (empty: the register belongs to no
    // company). Bound into every statement, written into every new row.
    QString company_column = QStringLiteral("company");
    number_scope scope;              // further fixed equalities (a document kind)
    QStringList columns;             // read (empty: every declared column)
    QStringList owned;               // written and compared (empty: the read columns)
    QStringList identity;            // a difference means another record now holds the key
    QStringList uncompared;          // owned, written, but not in the stale-row check (marks)
    bool trim = true;
    QStringList untrimmed;           // text columns written as given even when `trim` is on
    QString lock;                    // empty: one lock per table and company
    // The numbering scopes of the register's documents (its kind, or every
    // kind sharing one sequence of numbers), the company added: every
    // write of the register takes their locks first, before its own lock
    // and before it compares the stored record, as a move or a referral of
    // one of its documents does.
    std::vector<scope_lock> numbering_scopes{};
    numbering number;                // how a new record gets its key
    // Columns numbered within sequences the rows name (see scoped_number).
    std::vector<scoped_number> scoped_numbers{};
    // The key is typed (the last key column): see typed_serial.
    std::optional<typed_serial> serial{};
    // Refused blank at every save, in this order, after the serial.
    std::vector<required_column> required{};
    // The right every save and delete needs, asked of the login inside the
    // store whichever caller writes (texts::no_right); empty: none.
    QString right{};
    std::vector<unique_rule> unique;
    std::vector<child_decl> children;
    std::optional<usage_decl> usage;
    // A delete moves every later record one number down, its child lines
    // with it (their last link column), in the delete's transaction.
    bool renumber_on_delete = false;
    // Log texts, each followed by the key in the log row; no log row when
    // `log_save` is empty.
    QString log_save;
    QString log_remove;
    // The module's activity log the row goes to; unset: the system log.
    std::optional<companies::module_log> log_module;
    // The action word of an update's log row (empty: the common word).
    QString log_update_word;
    // What follows the log text instead of the key (the code and the name).
    std::function<QString(const declared_row& row)> log_detail;
    // The shared pick lists this register feeds: stamped at every write, so
    // stations read them again (routines::status_table values).
    std::vector<int> stamps;
    record_hooks hooks;
    // A value its declared column cannot hold (a date that is no day of the
    // calendar, a number beyond the column, an over-long text, a control
    // character) is refused before it is written, whichever caller writes
    // (a text before any statement, a date or number right after the
    // register's own checks);
    // the refusal's focus names the column (a line's value: the lines'
    // travel name), and it is said with `value_text` (table, column, value
    // as given) when that gives a text, else with the invalid-value text.
    std::function<QString(const QString& table, const QString& column, const QVariant& value)> value_text{};
};

// The store of one declared register for one login: every write one
// transaction under the locks of the register's numbering scopes, taken
// first, and then its own lock, in this order: the stale-row
// check of the record and its lines, the register's own check, the use
// check (a used record keeps its identity, asking first when declared),
// the codes of other registers it names (taken under their code changes'
// locks before the register's own check, and one that no longer stands
// refused as a value its column cannot hold: stored_codes.h), the
// unique checks, the numbering, the row, its lines, the change stamps,
// the register's after step and the log row. Nothing is written when any
// step refuses or fails. A write the engine ends for a deadlock runs once
// more; a second is refused in plain words (texts::busy_meanwhile).
class register_store {
public:
    register_store(const register_decl& decl, const login& who);

    std::optional<declared_record> load(const QVariant& key);
    // The number New offers: the largest of the last key column within the
    // scope plus one, 1 for none. Read, not reserved: the save checks it
    // again under the lock.
    qint64 proposed_key() const;
    // Stores `record`: a new one when `loaded` is null, else the record as
    // it was loaded; `call`: this write's own steps.
    save_outcome save(declared_record record, const declared_record* loaded, const answers& agreed = {},
                      const write_hooks& call = {});
    save_outcome remove(const declared_record& loaded, const answers& agreed = {}, const write_hooks& call = {});
    // A write that hangs on a stored record without changing it (lines and
    // cartable items sent for a letter): one transaction under the
    // register's numbering scopes (first) and its own lock, the loaded record (and its
    // lines) checked as a save checks it (vanished: deleted or its key now
    // holds another record; changed: changed meanwhile), then `work` with
    // the stored row. An outcome of the work stops it; the work refuses
    // before it writes. No log row of the register's; the work writes its
    // own. Done with the record's key.
    save_outcome hold(const declared_record& loaded,
                      const std::function<std::optional<save_outcome>(const declared_row& stored)>& work);

    // Where the loaded record's code is used (the usage place's message;
    // empty when used silently); nullopt when unused or no domain is
    // declared.
    std::optional<QString> use_of(const QVariant& code);

    // A query over the register's rows (company and scope applied).
    declared_query query() const;
    const register_decl& decl() const { return decl_; }
    const login& who() const { return who_; }
    connection& conn() const { return who_.db(); }
    declared_store& rows() { return *rows_; }
    // The key of a row as the store hands it on (a list for several key
    // columns).
    QVariant key_of(const declared_row& row) const;

    // Inside a save, from the register's checks: a message the user is told
    // on the way (save_outcome::told), whatever the save comes to.
    void tell(const QString& message) { told_ << message; }

    // The answer token of the in-use question.
    static const QString in_use_answer;

private:
    number_scope full_scope() const;
    QVariant shown_value(const child_decl::shown_column& shown, const QVariant& from) const;
    std::vector<declared_row> read_lines(const child_decl& child, const QVariantList& keys) const;
    // `saving`: a save (kept lines stay); else a delete.
    void write_lines(const child_decl& child, const QVariantList& old_keys, const QVariantList& new_keys,
                     const std::vector<declared_row>* lines, bool saving, const declared_row* record = nullptr);
    bool same_lines(const declared_record& a, const declared_record& b) const;
    // The refusal of the first value of the row, then of its lines, that
    // its declared column cannot hold: with `texts` a text over its width
    // or holding a control character, else a date or a number (one the row
    // holds as loaded passes).
    std::optional<save_outcome> value_refusal(const declared_row& row,
                                              const QMap<QString, std::vector<declared_row>>& lines,
                                              const declared_record* loaded, bool texts) const;
    // A value refused as its register says it (value_text), else with the
    // invalid-value text.
    save_outcome value_refused(const QString& table, const QString& column, const QVariant& value,
                               const QString& focus) const;
    // Before the transaction: the right, the typed serial and the required
    // columns, in that order.
    std::optional<save_outcome> typed_refusal(declared_row& row) const;
    // Inside the transaction: another record of the scope holds the typed
    // serial.
    std::optional<save_outcome> serial_taken(const declared_row& row, const QVariantList& own_keys) const;
    // Inside the transaction: the row's numbers within the sequences it names.
    void give_scoped_numbers(declared_row& row) const;
    std::optional<save_outcome> unique_refusal(const declared_row& row, const declared_row* stored,
                                               const QVariantList& own_keys) const;
    void stamp();
    // The log row of a write, when the register words it itself.
    void log(const QString& amal, const declared_row& row, bool removed);
    bool own_log() const;

    const register_decl& decl_;
    login who_;
    std::unique_ptr<declared_store> rows_;
    QStringList told_;
};

} // namespace kavon::store
