#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "database/next_number.h"   // number_scope
#include "database/store/logged_write.h"
#include "database/store/save_outcome.h"

namespace kavon::store {

// A set of rows a screen owns whole and saves whole (a base list's entries,
// a user's phone book, a company's report titles): the rows of `table`
// holding the login's company in `company_column` and the `scope` values.
struct row_set {
    QString table;
    // Empty: the table has no company column and the scope alone names the
    // set (a help topic by its name).
    QString company_column = QStringLiteral("company");
    // Further equalities naming the set (a list's code, the user owning the
    // rows); every new row is written with them.
    number_scope scope;
    // Scope columns compared trimmed and regardless of case (a report name
    // as typed); the new rows hold the value as given.
    QStringList scope_folded;
    // The columns each given row holds, in this order: neither the company
    // column nor a scope column, which the store writes itself.
    QStringList columns;
    // The lock two savers of the set share; empty: one named after the
    // table, the company and the scope.
    QString lock;
    std::optional<write_log> log;
    // routines::status_table values stamped for the login's company.
    std::vector<int> stamps;
    // Inside the transaction, under the lock, before the stored rows go:
    // may stop the replacement (a question first). Nothing is written then:
    // no row, stamp nor log row.
    std::function<std::optional<save_outcome>(connection&)> check;
    // Inside the transaction, under the lock, after the check: the rows to
    // write made from the rows given (those whose values still hold in
    // other tables at that moment); unset: the rows given.
    std::function<std::vector<QVariantList>(connection&, const std::vector<QVariantList>& given)> refine;
    // Inside the transaction once the rows are written: what goes with them
    // (a list's own change stamp, rows elsewhere that follow the set).
    std::function<void(connection&)> also;
};

// Replaces the set's stored rows by `rows` (values in `columns` order) in
// one transaction under the set's lock, with its stamps and log row:
// afterwards the set holds exactly the rows given, written in their order.
// Rows of another company or another set are never touched. When any row
// is refused (a NULL where the table wants a value) nothing is kept and the
// stored rows stay as they were. A code of another register the rows name
// (stored_codes.h) is checked under its code change's lock, after the check
// and the refinement: one that no longer stands, and that no stored row of
// the set held in its column, refuses the set as a value (the column the
// focus, the code the value), with nothing written. Returns done with the number of rows
// written, or the check's outcome. Throws db_error for an undeclared table
// or column and for a row of another width than `columns`.
save_outcome replace_rows(const login& who, const row_set& set, const std::vector<QVariantList>& rows);

// Rewrites the lines of one document in place, in the caller's open
// transaction: the lines of `table` matching `scope` are keyed by
// `key_column`; a line whose key is among `rows` gets the given `columns`
// (every other column keeps what it holds), a key not stored yet is
// inserted with the scope's values, and a stored key not given is deleted.
// Each row holds the key first, then `columns` in order. Throws db_error
// for an undeclared table or column and for a row of another width, and
// (refused_value_error, stored_codes.h) for a code of another register that
// no longer stands and that no stored line held, before any line is
// written.
void rewrite_lines(connection& conn, const QString& table, const number_scope& scope, const QString& key_column,
                   const QStringList& columns, const std::vector<QVariantList>& rows);

} // namespace kavon::store
