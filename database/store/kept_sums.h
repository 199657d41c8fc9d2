#pragma once
// A table of sums kept beside a table of rows, so that a report over a
// year reads a few sums instead of every row: the rows' `summed` column
// added up per combination of the `keys` columns over the rows where it is
// not 0, with their number in `count`. A combination without such rows has
// no sum row. Whoever writes such rows keeps the sums in the same
// transaction, through the calls below; what cannot say which rows it
// changed reads the company's sums again.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::store {

struct kept_sums {
    QString table;       // the sums ("amval_asset_sums")
    QString rows;        // the rows summed ("amval_asset")
    QStringList keys;    // columns of both tables, the company first; a unique index of `table`
    QString summed;      // a whole-number column of both tables
    QString count;       // of `table`: the rows summed there
    // Sums over rows that count under the record each belongs to (a card's
    // value rows under the card): that record's table, the columns the row
    // and its record share, what the record holds for its rows to count,
    // and the expression of each key over the row (alias r) and its record
    // (alias o); a key named nowhere is the row's column of that name.
    // Conditions handed to the calls below then name their aliases. A
    // write that changes what a record holds, or a key taken from it,
    // moves its rows through owners_changed.
    QString owner;
    QStringList owner_match;
    QString owner_holds;
    QHash<QString, QString> key_values;
    // owner_holds as the column of the record and the text it holds when
    // its rows count ("final", "1"), for a write that streams records past.
    QString holds_column;
    QString holds_value;
};

// What the sums of one combination change by: its key values in the order
// of `keys`, the amount and the number of rows added (negative: taken
// away). Changes of one combination are added together first.
struct sum_change {
    QVariantList key;
    qint64 amount = 0;
    qint64 count = 0;
};

// Gathers what a write adds, combination by combination, as it goes.
class sum_changes {
public:
    void add(const QVariantList& key, qint64 amount, qint64 count = 1);
    const std::vector<sum_change>& changes() const { return changes_; }
    bool empty() const { return changes_.empty(); }

private:
    std::vector<sum_change> changes_;
    QHash<QString, size_t> at_;
};

// The sums of a write that streams its rows past (an exchange file read
// in), gathered in memory as the rows go by and added at the end by
// change_sums, one statement per combination of keys, so that nothing
// reads the rows again.
// Rows taken away before they are deleted are read once, grouped, and
// join the same changes. With an owner, each record written is streamed
// and its rows need not be: a record that does not hold (holds_column)
// adds nothing; the rows of one that holds are added from the table once
// the write is done, so such a record is written anew with all its rows in
// the same write.
class streamed_sums {
public:
    // `row_columns`: the columns of the rows' table each streamed row
    // holds, in order; `owner_columns`: the same of the records.
    streamed_sums(const kept_sums& sums, const QStringList& row_columns, const QStringList& owner_columns = {});

    void owner(const QVariantList& values);
    void row(const QVariantList& values);   // nothing to do with an owner
    // The rows `where` selects (conditions as add_rows_to_sums takes them)
    // taken out: called before they are deleted.
    void taking_away(connection& conn, const QString& where, const QVariantList& values);
    // Everything gathered added to the sums; the write's rows are all in.
    void finish(connection& conn);

private:
    const kept_sums& sums_;
    std::vector<int> key_at_;            // in a row, each key's column
    int summed_at_ = -1;
    std::vector<int> owner_match_at_;    // in a record
    int holds_at_ = -1;
    std::vector<QVariantList> held_;     // the records that hold, by owner_match
    sum_changes changes_;
};

// Adds the changes to the sums; a combination left with no rows goes.
void change_sums(connection& conn, const kept_sums& sums, const std::vector<sum_change>& changes);
// The rows `where` selects (conditions on the rows' table with their
// `values`) added to the sums: after they were written. With `sign` -1,
// taken away: before they are deleted.
void add_rows_to_sums(connection& conn, const kept_sums& sums, const QString& where, const QVariantList& values,
                      int sign = 1);
// Every row that a sum of the combinations `where` selects (conditions on
// the sums' key columns) was taken away: those sums go.
void clear_sums(connection& conn, const kept_sums& sums, const QString& where, const QVariantList& values);
// A company's sums read again from its rows.
void read_sums_again(connection& conn, const kept_sums& sums, short company);
// The rows of the records `owners` selects (conditions on the records,
// alias o, with their `values`) taken out of the sums, `change` run, and
// the rows of the same records, as they then stand, added again. The
// change keeps the records `owners` selects.
void owners_changed(connection& conn, const kept_sums& sums, const QString& owners, const QVariantList& values,
                    const std::function<void()>& change);

} // namespace kavon::store
