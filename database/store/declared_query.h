#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "database/routines/routine.h"

namespace kavon {
class connection;
struct stored_slice;
struct table_def;
struct index_def;
struct column_def;
}

namespace kavon::store {

// Select-list items a read carries for another reader besides its own
// columns, with their values; `read` takes what the row found read for them
// (empty when no row was found).
struct riding_columns {
    QString items;
    QVariantList values;
    QVariantList read;
};

// A query over one declared table, built from typed parts: every value is a
// bound parameter and every identifier comes from the declarations, so no
// text of a caller ever reaches the statement. Throws db_error for an
// undeclared table or column (when the part naming it is added).
//
//   declared_query(conn, "company").equal("company", 3).contains("name", typed)
//       .order_by("serial").rows();
//
// Values are bound in the declared column's kind: a whole-number column
// binds its value as a number, a text column as text, whatever the caller
// holds (a key read from a box arrives as text).
// The table's declared index whose first columns are `columns` in that
// order, the narrowest when several are; null when none is (or no column
// is named).
const index_def* index_led_by(const table_def& table, const QStringList& columns);

class declared_query {
public:
    declared_query(connection& conn, const QString& table);

    // The columns returned, in this order; no call (or an empty list) means
    // every declared column in declared order.
    declared_query& select(const QStringList& columns = {});

    // Conditions, all of which a row must meet. An invalid QVariant in
    // equal/not_equal means NULL.
    declared_query& equal(const QString& column, const QVariant& value);
    declared_query& not_equal(const QString& column, const QVariant& value);
    // The same rows as not_equal, in a form an index can seek where one
    // leads with the column after columns this query already holds equal
    // (a company's cards, then their warehouse): the two ranges below and
    // above the value, NULL added for a column that may hold it, which the
    // engines read as two stretches of the index rather than test on each
    // entry. A value nearly every row holds then leaves only the few others
    // to read. NULL is looked for too unless the column is declared without
    // it or held filled before. Without such an index it is not_equal as it
    // stands.
    declared_query& other_than(const QString& column, const QVariant& value);
    // from <= column <= to; an invalid bound leaves that side open.
    declared_query& range(const QString& column, const QVariant& from, const QVariant& to);
    // The same rows as range, the column tested on each row and never read
    // through an index of it: a range that keeps most rows of a statement
    // ordered by another key, whose index is then walked to the first rows.
    declared_query& range_row_tested(const QString& column, const QVariant& from, const QVariant& to);
    // The same rows as range, read as each statement needs them: the rows
    // in a sort order (a page of them) seek the range through an index,
    // the order's own when it leads with the column, while a count or
    // figures over every row test it on each row as row_tested_range_sql
    // gives it, weighed by the column's statistics where the planner has
    // them. A subject's lines found through its documents then have their
    // first page walked along the dates from the period's first day, and
    // their totals reached through the documents, also in the plan a
    // server keeps for the totals run again (which takes any range for a
    // narrow one and would walk every line of the period). The sorted rows
    // are planned for their values at each run (planned_each_run_sql): a
    // small subject's lines are then found through its documents and
    // sorted, a large one's walked. An engine that plans alike for every
    // value has a page looked for first along the order (see read()). One
    // such range a query.
    declared_query& range_along_order(const QString& column, const QVariant& from, const QVariant& to);
    // The same rows as range, sought through an index by every statement
    // (a count and figures too), a page in the sort order looked for first
    // along the order as range_along_order's is: a subject's lines that
    // hold the subject themselves (a centre's) and whose index of the
    // subject and the column leaves the rest of the order to sort, which
    // for a large subject is a sort of most of its lines for one page. A
    // subject the engine's statistics give no more lines than the look
    // along the order would pass over is read through its index and sorted
    // at once. One such range a query, as range_along_order's.
    declared_query& range_walked_first(const QString& column, const QVariant& from, const QVariant& to);
    // The contains conditions added after this test each row rather than
    // read the rows a contains-search index proposes: rows narrowed to a
    // few by another condition (the first keys of an order) are read
    // through its index instead.
    declared_query& contains_tested_per_row();
    // column < value: an upper end left out (a day's rows up to the next
    // day). An invalid value adds no condition.
    declared_query& before(const QString& column, const QVariant& value);
    // column > value: a lower end left out (texts that are not empty). An
    // invalid value adds no condition.
    declared_query& after(const QString& column, const QVariant& value);
    // The column holds `text` anywhere (text columns only). The user's `%`
    // and `_` keep their wildcard meaning; the value is bound. An empty text
    // adds no condition.
    declared_query& contains(const QString& column, const QString& text);
    // The column matches the pattern as typed (its `%` and `_` are the only
    // wildcards: without them only the exact text matches). An empty
    // pattern adds no condition.
    declared_query& matches(const QString& column, const QString& pattern);
    // The column's text starts with `text` (text columns only; `%` and `_`
    // stay wildcards as in contains). An empty text adds no condition.
    declared_query& begins_with(const QString& column, const QString& text);
    // The column is blank: NULL, or (a text column) nothing but spaces.
    declared_query& blank(const QString& column);
    // The text column holds something besides blanks (NULL and blanks
    // alone do not).
    declared_query& filled(const QString& column);
    // The date column holds no date: NULL, blanks, or the empty mask of the
    // date boxes ("    /  /  ").
    declared_query& no_date(const QString& column);
    // The row holds the greatest `column` among the rows of its table that
    // share its `group` columns (a document's last line).
    declared_query& greatest_in_group(const QString& column, const QStringList& group);
    // One column against another of the same row (paid < amount); a row
    // with either side NULL does not meet it.
    enum class comparison { less, less_equal, equal, not_equal, greater_equal, greater };
    declared_query& compare(const QString& column, comparison how, const QString& other);
    // One of the text columns holds `text` anywhere (% and _ stay
    // wildcards); an empty text adds no condition.
    declared_query& contains_any(const QStringList& columns, const QString& text);
    // The row has at least one line in the table of `lines` (under the
    // conditions given there) whose `link` columns hold this row's values of
    // the same names: a person with a phone line of a number. The lines may
    // be of the row's own table (the other lines of a document).
    declared_query& has_line(const declared_query& lines, const QStringList& link);
    // The same where the line's columns are named otherwise than this row's:
    // each pair is (this row's column, the line's column).
    declared_query& has_line(const declared_query& lines, const std::vector<std::pair<QString, QString>>& link);
    // The row has no such line (the opposite of has_line).
    declared_query& lacks_line(const declared_query& lines, const std::vector<std::pair<QString, QString>>& link);
    // The same rows as has_line, looked for row by row on every engine,
    // also where the planner would rather read every line first to join
    // them: a list read a page at a time then stops at its page.
    declared_query& has_line_each_row(const declared_query& lines, const std::vector<std::pair<QString, QString>>& link);
    // The same rows as has_line, asked the other way round: the row's
    // columns are among the set of the lines' columns, read once. For
    // conditions few lines meet over many rows (a word in the answers of
    // millions of lines), where looking for lines row by row is slower.
    // With `set_only`, the set is only tested on the rows the other
    // conditions find: for a set of many values beside a list on the same
    // index, which the embedded engine would otherwise cross with it.
    enum class set_use { may_lead, set_only };
    declared_query& among_lines(const declared_query& lines, const std::vector<std::pair<QString, QString>>& link,
                                set_use use = set_use::may_lead);
    // The column holds `text` anywhere, every character as typed: `%`, `_`
    // and `\` are plain characters here. An empty text adds no condition.
    // A text holding none of them is looked up through the column's
    // contains-search index when it has one.
    declared_query& contains_text(const QString& column, const QString& text);
    // The column holds one of the values; an empty list matches no row.
    declared_query& in_list(const QString& column, const QVariantList& values);

    // The rows stored in one part of the table (stored_slices of the
    // dialect): a whole table read in parts on many connections.
    declared_query& stored_part(const stored_slice& part);

    // The rows found through the table's declared index `index` where the
    // engine's sampled statistics would rather walk a wider one (see
    // dialect::through_index_sql); throws db_error for an undeclared index.
    declared_query& through_index(const QString& index);
    // Only the rows the table's partial index `index` holds, named by its
    // own condition word for word, so that either engine's planner may read
    // them through it; throws db_error for an undeclared or whole index.
    declared_query& only_rows_of(const QString& index);
    // The rows found through the table's declared index whose first columns
    // are `columns` in that order (the narrowest such index when several
    // are); false, the query unchanged, when the table has none. Where the
    // index holds a column of an other_than its ranges seek, the engine is
    // left to choose the index for the two stretches and the rows are
    // sorted afterwards as sorted_when_led sorts them: an index named to
    // the engine is sought along one stretch at most.
    bool through_index_led_by(const QStringList& columns);

    // The rows read in one pass over the table as it is stored, no index
    // walked: for a statement that reads most of a large table (sums over
    // every contract), where a planner walking an index of its grouping
    // would fetch each row from elsewhere in the table.
    declared_query& in_stored_order();

    // Each selected row once (a table holding several rows per record).
    declared_query& distinct();
    // Each value of the one selected column once, in the column's order,
    // found by stepping from one value to the next through an index led by
    // the equal columns and this column: one look-up per value, not a walk
    // over every row (the subjects of a million contracts). NULL is left
    // out; an order given is the column's own and not needed.
    declared_query& distinct_stepped();

    // Sort order; several calls sort by each in turn.
    declared_query& order_by(const QString& column, bool descending = false);
    // Where a contains-search index finds the rows first (a contains
    // condition on a column it holds), the rows it finds are sorted by the
    // order, whose index is then never walked with each row tested: a
    // planner takes the rows found as spread evenly along the order and,
    // for the first rows of a list (ORDER BY ... LIMIT), would walk the
    // order's index to rows that lie at its far end (the names that hold a
    // number among labels ordered by their bytes). The rows and their order
    // stay the same.
    declared_query& sorted_when_led();
    // The columns of the sort order in turn, each with whether it is
    // descending.
    const std::vector<std::pair<QString, bool>>& order_key() const { return order_key_; }
    // The rows that come after a row holding `values` in the columns of the
    // sort order (in its order, an invalid QVariant for NULL), NULL placed
    // where the engine orders it: the page after that row of a list read
    // along its order. The first column's bound is one an index can seek.
    // With `valued_first`, the rows whose first column of the order is NULL
    // are left out where NULL comes after the values (a statement an index
    // walks in order; nulls_last tells when to read those rows apart).
    declared_query& after_key(const QVariantList& values, bool valued_first = false);
    // Whether NULL comes after every value of the order's column `at` in
    // its direction on this engine (never for a column without NULLs).
    bool nulls_last(int at) const;
    // The rows holding `values` in the columns of the sort order, NULL for
    // an invalid QVariant.
    declared_query& at_key(const QVariantList& values);
    // No sort order (the calls of order_by forgotten): the rows as a
    // statement over them needs them, in no order.
    declared_query& unordered();
    // At most `count` rows after skipping `offset`.
    declared_query& limit(int count, int offset = 0);

    // Navigation along a key column: narrows the rows to those holding one
    // key among the rows the conditions select — the smallest, the largest,
    // the nearest after `key` or the nearest before it. No row comes back
    // when there is no such key. A later navigation replaces an earlier one.
    declared_query& first(const QString& key_column);
    declared_query& last(const QString& key_column);
    declared_query& next_after(const QString& key_column, const QVariant& key);
    declared_query& previous_before(const QString& key_column, const QVariant& key);

    // More items of the select list after the selected columns (the rows
    // carry their values after those of the columns, unnamed), their
    // values bound before the conditions': what another read would ask
    // for, read with the rows in the same statement.
    declared_query& also_select(const QString& items, const QVariantList& values);

    // The rows, with the selected column names.
    routines::record_set rows() const;
    // The rows as rows() reads them, each with the values of the select
    // list in order. A page of a range along the order (a limit given) on
    // an engine that plans alike for every value (walked_rows_sql) is
    // looked for first among a bounded stretch of rows along the order,
    // the other conditions tested on each: a subject holding many of them
    // has its page there, and only a page that stretch does not fill is
    // read by the statement as it stands (the subject's documents first).
    // The rows and their order are the same either way. Each row has room
    // for `room` more values (connection::rows).
    std::vector<QVariantList> read(int room = 0) const;
    // Writes `values` (a column and its value each) into every row meeting
    // the conditions (selection, navigation, order and limit aside); how
    // many rows it changed. Each value is bound in its column's kind, an
    // invalid QVariant as NULL.
    int update(const std::vector<std::pair<QString, QVariant>>& values) const;
    // How many rows meet the conditions (navigation included; order and
    // limit aside).
    qint64 count() const;
    // The statement count() runs, its values in `params`.
    QString count_sql(QVariantList& params) const;
    bool exists() const;
    // Whether each of `queries` (all on one connection) finds a row, asked
    // in one statement.
    static std::vector<bool> each_exists(const std::vector<declared_query>& queries);
    // First column of the first row; an invalid QVariant when there is none.
    QVariant scalar() const;
    // Figures over every row meeting the conditions (navigation included;
    // order and limit aside), in one statement: each item a function of a
    // declared column (its name is not looked at for `count`). A sum or
    // extreme over no row is an invalid QVariant.
    enum class figure { sum, min, max, count };
    QVariantList figures(const std::vector<std::pair<figure, QString>>& items) const;
    // The statement figures() runs, its values in `params` (empty for no
    // item).
    QString figures_sql(const std::vector<std::pair<figure, QString>>& items, QVariantList& params) const;
    // The key the navigation steps to, without reading the rows; nullopt
    // when there is none (or no navigation was given).
    std::optional<QVariant> navigated_key() const;

    // The statement and its parameters as rows() runs them.
    QString sql() const;
    QVariantList params() const;

    connection& conn() const { return *conn_; }
    // The same query run on `other`, a connection of its own to the same
    // database (work beside the window reads there).
    declared_query on(connection& other) const
    {
        declared_query out = *this;
        out.conn_ = &other;
        return out;
    }
    const table_def& table() const { return *table_; }
    // The selected columns' declared names, in the order returned.
    QStringList columns() const;
    // The declaration of a column of this table; throws when undeclared.
    const column_def& column(const QString& name) const;
    // `value` converted to the kind the column binds (see above).
    QVariant bound(const column_def& column, const QVariant& value) const;

private:
    enum class nav_step { none, first, last, next, previous };
    // A range along the order; `tested_apart`: tested on each row outside
    // the sorted rows.
    declared_query& ranged_along(const QString& column, const QVariant& from, const QVariant& to, bool tested_apart);
    // column LIKE pattern (nothing when `skip`), through the column's
    // contains-search index where it has one.
    declared_query& like(const QString& column, const QString& pattern, bool skip);
    // `ordered`: for the rows in the sort order (a range along the order
    // as an index seeks it).
    QString where_sql(QVariantList& params, bool with_navigation, bool ordered = false) const;
    QString navigation_sql(QVariantList& params) const;
    // Where an index holds only the rows whose `c` differs from its
    // default and every row of `from <= c <= to` (either open where
    // invalid) does, that index's condition among the conditions: the
    // engines read such an index only for a statement that names it.
    void name_filled_index(const column_def& c, const QVariant& from, const QVariant& to);
    QString from_where(QVariantList& params, bool ordered = false) const;
    QString from_table() const;
    QString line_exists_sql(const declared_query& lines, const std::vector<std::pair<QString, QString>>& link) const;
    QString stepped_sql(QVariantList& params) const;
    QString line_set_sql(const declared_query& lines, const std::vector<std::pair<QString, QString>>& link,
                         set_use use = set_use::may_lead) const;
    // The page read among the first rows along the order (see read()), its
    // values in `params`; empty where it does not apply.
    QString walked_page_sql(QVariantList& params) const;

    connection* conn_;
    const table_def* table_;
    QStringList columns_;
    QStringList conditions_;   // one SQL piece per condition, `?` for values
    QVariantList values_;      // their values in order
    // The range along the order: its piece among the conditions, and the
    // piece tested on each row that replaces it outside the sorted rows.
    QString along_sought_;
    QString along_tested_;
    QString along_column_;
    // The walk left out for a subject its index reaches few rows of
    // (range_walked_first).
    bool along_weighs_subject_ = false;
    QVariantList along_values_;
    // The conditions after_key added and their values, the seek first: a
    // walk along the order starts where they do.
    QStringList after_pieces_;
    QVariantList after_values_;
    QStringList order_;
    std::vector<std::pair<QString, bool>> order_key_;
    QString also_;
    QVariantList also_values_;
    bool distinct_ = false;
    bool stepped_ = false;
    bool lead_ = false;   // a contains-search index finds the rows first
    bool stored_order_ = false;   // read in one pass over the table
    bool sorted_when_led_ = false;
    QString through_;     // the declared index the rows are found through
    QStringList equal_columns_;   // the columns held equal to one value
    QVariantList equal_values_;   // their values, bound
    QStringList sought_apart_;    // the columns of an other_than written as two ranges
    QStringList valued_columns_;  // the columns held filled (no NULL)
    bool ranges_lead_ = false;    // the two ranges of an other_than find the rows first
    bool contains_per_row_ = false;   // contains conditions pass their indexes by
    int limit_ = -1;
    int offset_ = 0;
    nav_step nav_ = nav_step::none;
    QString nav_column_;
    QVariant nav_key_;
};

// Adds one row to a declared table: a column and its value each, bound in
// the column's kind (an invalid QVariant as NULL); the columns left out take
// their defaults. Throws db_error for an undeclared table or column.
void insert_declared(connection& conn, const QString& table, const std::vector<std::pair<QString, QVariant>>& values);

} // namespace kavon::store
