#pragma once
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

#include "database/next_number.h"   // number_scope
#include "database/store/logged_write.h"

namespace kavon::store {

struct kept_sums;

// A run over the records of a period (a period's documents made final or
// open again, a depreciation run, a year-end): the rows of `table` of the
// login's company and of one kind whose `range_column` lies between `from`
// and `to`, both included, changed by one update rule.
struct period_run {
    QString table;
    // Empty: the table has no company column.
    QString company_column = QStringLiteral("company");
    // The kind's fixed equalities (`no_sanad` = 1): with the company, the
    // scope of the kind's lock.
    number_scope kind;
    // Equalities a record must meet besides to be changed (only final
    // records); no part of the lock's scope.
    number_scope only;
    QString range_column;
    QVariant from;
    QVariant to;
    // The update rule: these columns get these values.
    number_scope set;
    // The kind's lock, the one its saves hold while they read what the run
    // changes: the numbering lock of this number column over the company and
    // the kind; empty: the table's store lock.
    QString lock_number;
    write_log log;
    // A history row per record the run changes, written in its transaction
    // before the update: into `history.table` (laid out as the document
    // histories: sanad, no_sanad, carbar, amal, datetime, company) with the
    // record's `history.key` as `sanad`, the kind's history code, the
    // action word, the acting user and one server stamp. Empty table: none.
    struct history_rows {
        QString table;
        QString key;
        int kind = 0;
        QString action;
        // The history's number of a record whose key is a text: the key
        // read through this rule (null: the key column is the number).
        qint64 (*number)(const QString&) = nullptr;
    } history{};
    // Sums kept over rows that count by what these records hold (their
    // owner, `table`): the rows of the records of the range move to what
    // the records hold after the update, in its transaction.
    std::vector<const kept_sums*> owned_sums;
    // Flags whose holders the run marks once its update is done, in its
    // transaction: the lowest and highest `range_column` and the highest
    // `number` (empty: none kept) of the kind's records whose `flag` holds
    // `holds`, read in one pass over the kind. A record holding such a flag
    // is changed by period runs only, so what they mark stays true until
    // the next run; a dialog's proposal answers from it (kept_span_of).
    struct marked_flag {
        QString flag;
        QVariant holds;
        QString number;
    };
    std::vector<marked_flag> marked;
};

// What the last run over a kind marked for a flag: null values where no
// record held it.
struct kept_span {
    std::optional<QString> low;
    std::optional<QString> high;
    std::optional<QString> last_number;
};

// The span a run marked for `flag` holding `holds` over the kind (`scope`:
// the company's and the kind's equalities, as the run's lock takes them)
// of `table`, once each of its ends and its number is found again on a
// record of the kind that still holds the flag and the kind's nearest
// record beyond it does not (one statement each end, of two look-ups
// through the indexes). Nothing where no run marked it, where it was marked
// over another range or number column, or where a record it names has gone
// (deleted or renumbered since): the caller reads the records then.
std::optional<kept_span> kept_span_of(connection& conn, const QString& table, const number_scope& scope,
                                      const QString& flag, const QVariant& holds, const QString& range_column,
                                      const QString& number_column);

// Whether the year keeps the runs' spans at all (a partial database a tool
// made keeps none: its proposals read the records).
bool keeps_spans(connection& conn);

// Marks the spans of `run.marked` over the run's kind anew from what its
// records hold, as a run over the kind would leave them, changing no record:
// for a kind whose records were made final where no run marked them (by an
// older version, an import, rows written by other paths). One pass over the
// kind, in one transaction under the kind's lock (a run marks nothing in
// between); a failure or a cancelled statement keeps the marks as they were.
// Only the table, company column, kind, range column, lock and marks of
// `run` are read.
void mark_kept_spans(const login& who, const period_run& run);

// Forgets every span marked over `table` for `company` (0: of every
// company), inside the caller's transaction: for a writer that puts records
// holding a marked flag in place other than by a run (an import, a carry
// into another year), after which the next proposal marks them anew.
void forget_kept_spans(connection& conn, const QString& table, short company = 0);

// Runs it in one transaction under the kind's lock, with its log row.
// Returns the number of records changed. Throws db_error for an undeclared
// table or column, and when the update fails; nothing is kept then.
int run_period(const login& who, const period_run& run);

} // namespace kavon::store
