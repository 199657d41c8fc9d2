#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "database/schema.h"
#include "database/work_progress.h"

namespace kavon {

class connection;
class conversion_set;

// One change that brings a database nearer to the declared layout.
struct layout_step {
    enum class kind { create_table, add_column, alter_column, create_index, convert, set_fill_factor };
    kind what = kind::create_table;
    QString table;    // declared spelling
    QString item;     // column or index name, the conversion's name; empty for create_table
    QString detail;   // what the change does, for reports ("varchar(20) -> varchar(50)")

    QString text() const;
    bool operator==(const layout_step&) const = default;
};

// One way in which a database differs from the declarations.
struct layout_difference {
    enum class kind { missing_table, missing_column, column_differs, missing_index, column_order, wider_column };
    kind what = kind::missing_table;
    QString table;
    QString item;
    QString detail;

    // Order and extra width are kept on purpose (an older database that was
    // brought up to date has its added columns at the end; a column is never
    // narrowed), so they are notes, not faults.
    bool is_note() const { return what == kind::column_order || what == kind::wider_column; }
    QString text() const;
};

struct layout_report {
    int declared_tables = 0;
    int present_tables = 0;   // declared tables the database has
    std::vector<layout_difference> differences;   // notes included

    bool current() const;
    // One line per difference, notes last; "layout current" when current.
    QStringList lines() const;
};

// How much of the upgrade a run makes. The login makes the conversions of
// the last step only, once the database has its tables (those of earlier
// steps wait for a full run, and so does the rest of a table that has one
// waiting); every other caller makes everything.
struct upgrade_options {
    bool at_login = false;
    // Told of each table as it is made or changed, and asked whether to
    // stop before the next one (work_stopped); null: nobody watches.
    work_progress* progress = nullptr;
    // The company whose rows the company-scoped repairs mend.
    int company = 1;
    // Who the system log names for what the repairs report.
    int user_serial = 0;
    QString user_name;
    // Told the rows the data repairs changed, added up (null: nobody asks).
    qint64* repaired_rows = nullptr;
};

// Compares a database with the declarations in one read of the catalogue.
layout_report check_year_layout(connection& conn, const schema& layout = schema::year());

// What upgrade_table_layouts would do now, without doing it (one catalogue
// read). Empty on a current database.
std::vector<layout_step> plan_table_layouts(connection& conn, const schema& layout = schema::year());
std::vector<layout_step> plan_table_layouts(connection& conn, const schema& layout, const conversion_set& conversions,
                                            const upgrade_options& options = {});

// Brings the database to the declared layout: creates missing tables with
// their indexes, adds missing columns, changes columns whose type, default
// or nullability differ (never narrowing: the wider of the two widths stays;
// values converted to the new type) and creates missing indexes.
// Each table's changes run in one transaction, under the layout lock, so an
// interrupted run resumes cleanly and two clients never build at once.
// Returns what it did; on a current database it does nothing and returns an
// empty list after one catalogue read.
std::vector<layout_step> upgrade_table_layouts(connection& conn, const schema& layout = schema::year());
// The same with the conversions of older forms, each made in the transaction
// of its table before the table's other changes.
std::vector<layout_step> upgrade_table_layouts(connection& conn, const schema& layout, const conversion_set& conversions,
                                               const upgrade_options& options = {});

// The whole upgrade of a year database, as the company change, the fiscal
// year change and the upgrade screen run it: the layout, then the data
// repairs of older forms once they exist (they belong here, after the
// layout they rely on). Returns the layout changes made.
std::vector<layout_step> upgrade_schema(connection& conn, const upgrade_options& options = {});

// Gives an empty (or partly built) year database every declared table that
// it lacks; a table that exists is left alone. Writes the seeded rows of the
// tables it creates (the one `main_setup` row). Idempotent and locked like
// upgrade_table_layouts. Returns the number of tables created.
// A stop asked of `progress` is heard between two tables (work_stopped):
// the tables made so far stay, so whoever made the database drops it.
inline const QString making_tables_step = QStringLiteral(" ايجاد جداول سال مالي ");
int create_year_tables(connection& conn, const schema& layout = schema::year(),
                       work_progress& progress = unwatched_progress());

// What the login makes of the upgrade. A database whose layout stamp names
// this program's layout was left current by it: nothing is read or mended.
// Otherwise the tables it lacks, then upgrade_schema as at login (the
// conversions and repairs of the last step; the company is not chosen yet,
// so company-scoped repairs mend company 1). Runs outside a transaction.
// Returns the number of tables created.
int upgrade_at_login(connection& conn);

} // namespace kavon
