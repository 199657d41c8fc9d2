#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "database/dialect.h"

namespace kavon {

class connection;

// The conversions that bring an older form of a table to its declared form
// where a plain add or change of a column would lose or garble rows: a
// column kept under another name, a value carried into a column of another
// type, a column or table dropped, the first values of added columns. They
// are data (database/schema/year.conversions, format in the README beside
// it), read once: each entry is a probe on the catalogue and the actions to
// take when the probe holds.
struct conversion_probe {
    enum class kind { missing, present, type_is, type_is_not, has_index };
    kind what = kind::missing;
    QString table;    // empty: the entry's own table
    QString column;   // has_index: the index's declared name
    QStringList types;   // type_is / type_is_not: alternatives (see type_matches)
};

struct conversion_action {
    enum class kind {
        add,          // add the declared column (nothing when present)
        add_as,       // add a work column of its own definition
        rename,       // rename a column; onto an existing name: carry the values there, drop the old
        copy,         // set a column from another, converted to its type
        set,          // an UPDATE of the table (first values): assignments, optional condition
        drop,         // drop a column (nothing when absent)
        drop_index,   // drop an index by its declared name (nothing when absent)
        retype,       // change the column to its declared form now, converting its values
        replace,      // drop the table; it is created anew, empty
    };
    kind what = kind::add;
    QString a, b, c;     // column / from / to / assignments / condition
    column_def column;   // add_as
};

struct conversion {
    QString table;
    int step = 8;      // the upgrade step that makes it (login runs step 8 only on a built database)
    QString name;      // what it does, for reports
    int line = 0;      // where it stands in the declarations
    std::vector<conversion_probe> probes;   // all must hold
    std::vector<conversion_action> actions;
};

class conversion_set {
public:
    static const conversion_set& year();
    // Parses declaration text; throws std::runtime_error naming the line.
    static conversion_set parse(const QString& text);

    const std::vector<conversion>& entries() const { return entries_; }
    // The entries of one table, in their order.
    std::vector<const conversion*> for_table(const QString& table) const;

private:
    std::vector<conversion> entries_;
};

// True when the entry's probes hold: on `own` (the entry's table as it
// stands now) and, for probes of other tables, on the catalogue.
bool conversion_due(const dialect& sql, const catalogue& cat, const catalogue_table& own, const conversion& entry);

// True when a catalogue type matches one written alternative: a full type
// (varchar(40), numeric(15,2), tinyint), a kind with only its precision
// (numeric(15)) or a bare kind (varchar, numeric, bigint), compared in the
// engine's own spelling.
bool type_matches(const dialect& sql, const QString& actual, const QString& written);

// Runs one entry's actions on `table` (inside the caller's transaction) and
// keeps `current` in step with what they did. A change of a column's type
// (retype) is left to the table's own change that follows in the same
// transaction (on SQLite one rebuild of the table for all of them).
// Without a connection (`conn` null) nothing runs: `current` shows what the
// entry would leave, for plans.
void run_conversion(connection* conn, const dialect& sql, const table_def& table, const conversion& entry,
                    catalogue_table& current, int company);

} // namespace kavon
