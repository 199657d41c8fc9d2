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
