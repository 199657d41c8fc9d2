#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <string_view>
#include <vector>

namespace kavon {

class connection;

// Rows of texts sent to the server as bound values and read there as a
// table: a statement joins many key rows without a parameter per value
// (the engines bound the number of those) and without a work table.

// The table of `columns` text columns named c1, c2, ... read from the
// values bound_rows::values gives, to stand in a FROM clause (it carries
// its own parentheses, no alias).
QString bound_rows_sql(const connection& conn, int columns);

// The rows bound for it, gathered one at a time (a million rows of two
// short texts hold a few tens of megabytes). A text holds no NUL.
class bound_rows {
public:
    void add(const QStringList& row);
    bool empty() const { return rows_ == 0; }
    qsizetype size() const { return rows_; }
    // The values bound, in order, for bound_rows_sql on that connection:
    // one for the embedded engine, one a column for the server, which then
    // knows how many rows it reads when it plans the statement.
    QVariantList values(const connection& conn, int columns) const;

private:
    std::vector<QByteArray> columns_;   // each column's texts, UTF-8, each ended by a NUL
    qsizetype rows_ = 0;
};


// A list of values sent as one bound value: the condition that `column`
// holds one of them (one `?`), its values whole numbers (`numbers`) or
// texts, compared as the column compares them. It stays an index look-up
// per value also in a plan made once for any list, which would otherwise
// guess the list long and walk another index. The list's value: whole
// numbers (or NULL) when `numbers`, else texts.
QString bound_list_condition(const connection& conn, const QString& column, bool numbers);
QVariant bound_list_value(const QVariantList& values, bool numbers);

// `column` as a term the engine tests on each row but never looks rows up
// by: a set of values it is only checked against, where leading an index
// with it would cross it with another list (the embedded engine then walks
// every pair of the two). The server chooses by its statistics and gets the
// column as it is.
QString tested_only(const connection& conn, const QString& column);

// The condition that `column` holds another value than one (two `?`, both
// bound with the value), NULL included where `nullable`: the two ranges
// below and above it, each of which an index of the column seeks, where
// neither engine seeks one for `<>`.
QString other_than_condition(const connection& conn, const QString& column, bool nullable);

// A part of a table as it is stored, for reading a whole table on many
// connections at once without an index: the rows from `from` up to, not
// including, `to` in the engine's own order of its rows (the embedded
// engine's row numbers, the server's pages).
struct stored_slice {
    qint64 from = 0;
    qint64 to = 0;
};

// The table `table` of `conn` cut into about `count` parts, every row in
// exactly one (the last part open to the end); none when it is empty.
std::vector<stored_slice> stored_slices(connection& conn, const QString& table, int count);
// The condition that a row of the table (named or aliased `table`) lies in
// a part: two `?`, bound with stored_slice_values.
QString stored_slice_condition(const connection& conn, const QString& table);
QVariantList stored_slice_values(const connection& conn, const stored_slice& part);
// About how many rows the table holds, as the engine knows it without
// counting them.
qint64 stored_rows_estimate(connection& conn, const QString& table);
// About how many rows of `table` a seek along each of its indexes reaches,
// as the engine's own statistics tell: for each index (named as
// dialect::index_name names it) the rows it holds, then the rows that hold
// one value of its first column, of its first two, and so on. Empty where
// the engine keeps none, or plans each statement for its values itself
// (the server).
QHash<QString, std::vector<qint64>> index_reach(connection& conn, const QString& table);
// A connection of many opened at once to read most of a database, each
// page mostly once: the embedded engine keeps fewer of its pages in memory
// (a quarter of its own cache). Nothing on a server.
void keep_few_pages(connection& conn);

// Pairs of texts the program holds, each with how often it holds it, asked
// by the statements of an engine that runs inside the program, row by row,
// without the rows leaving the engine: a sum over every row of a table
// whose key the program lists. Texts are UTF-8.
class held_keys {
public:
    virtual ~held_keys() = default;
    // How often the pair is held; 0 when it is not. Called from the
    // engine's threads at once: it changes nothing.
    virtual int count(std::string_view first, std::string_view second) const = 0;
};

// Whether the engine of `conn` orders NULL before every value in an
// ascending order (the embedded engine; the server puts it after them).
bool nulls_sort_first(const connection& conn);

// Whether statements on `conn` may ask held keys (the embedded engine).
bool statements_ask_held_keys(const connection& conn);

// Lends `keys` to statements while it lives: held_keys_count_sql(first,
// second) is how often the pair of text expressions is held, one `?` bound
// with value(). A value no lease gives, or a lease that has ended, holds
// nothing.
class held_keys_lease {
public:
    explicit held_keys_lease(const held_keys& keys);
    ~held_keys_lease();
    held_keys_lease(const held_keys_lease&) = delete;
    held_keys_lease& operator=(const held_keys_lease&) = delete;
    QVariant value() const { return id_; }

private:
    qint64 id_;
};
QString held_keys_count_sql(const QString& first, const QString& second);
// The keys a lease's value lends now; nullptr when none (for the engine's
// function behind held_keys_count_sql, which asks once a statement).
const held_keys* leased_keys(qint64 id);

} // namespace kavon
