#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kavon {

class connection;

// What the engine's planner does with one statement, read from the
// engine's own account of its plan (the values bound as given, so the plan
// is the one those values get).
struct statement_plan {
    QString text;           // the engine's plan, one step a line
    QStringList whole_reads;   // the tables of `large` read whole
    bool sorts = false;     // rows sorted in a work area rather than read in an index's order
};

// The plan of `sql` (positional `?` values `params`) on `conn`, with the
// tables of `large` it reads whole: every entry of the table or of an
// index walked, or half its rows or more met along the way (SQLite tells
// that from its statistics, PostgreSQL runs the statement to count the
// rows each step met). Only for reading statements, in tests and
// measurements. Throws db_error when the engine refuses it.
statement_plan plan_of(connection& conn, const QString& sql, const QVariantList& params, const QStringList& large);

// The engine's plan of any statement, a write too, without running it
// (its values bound as given), and the tables of `large` that a step inside
// a join or a correlated subquery reads whole, every entry of the table or
// of an index walked again for each row of the step before it (an index
// sought by columns of `scope` alone, the company, walks all of it too):
// what makes a statement over a year's rows take the square of their
// number. Only in tests and measurements. Throws db_error when the engine
// refuses it.
struct join_plan {
    QString text;                  // the engine's plan, one step a line
    QStringList inner_whole_reads;
};
join_plan join_plan_of(connection& conn, const QString& sql, const QVariantList& params, const QStringList& large,
                       const QStringList& scope = {QStringLiteral("company")});

// Whether the engine's planner takes a subquery's ORDER BY as the order of
// its rows, so that an outer ORDER BY of the same column over it (a first
// match among the first n rows of an index's order) reads the rows as they
// come and stops at the first (the server); false where it gathers and
// sorts them again (the embedded engine), so such a walk is better written
// as a range of the index bounded by its n-th key.
bool keeps_subquery_order(const connection& conn);

// Whether the engine groups rows that no index holds in the order of the
// grouping keys by sorting them all in a work area (the embedded engine):
// a grouping of a year's rows into a few sums is then better gathered in
// memory as the rows go by; false where the engine gathers them itself in
// memory (the server's hashed grouping).
bool groups_by_sorting(const connection& conn);

} // namespace kavon
