#pragma once
// The codes of other registers that a write names (a contract's party, a
// card's centre, a line's item, a day book's person): each is checked,
// under the lock its code change holds, to still stand in the register
// that owns it, so no write names a code changed or removed meanwhile.
// Every writing path of the store checks so: a register's save, a replaced
// set of rows, a document's lines rewritten in place, rows appended, a
// period run's update and the imports that write in bulk.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <set>
#include <vector>

#include "database/store/declared_store.h"

namespace kavon {
class connection;
}

namespace kavon::store {

struct register_decl;
struct child_decl;
struct declared_record;
class usage_registry;

// A column of `table` holding codes of a domain that a register owns
// (usage_registry::owned_by): every usage place and rewrite place of such a
// domain on that table, whatever rows their conditions narrow them to, but
// the owner's own code column. A place of number texts, or one holding what
// is made of a code (a label's number), names no code column.
struct code_column {
    QString column;
    const usage_registry* domain = nullptr;
};
// Found once for each table.
const std::vector<code_column>& code_columns(const QString& table);

// One code a write names.
struct written_code {
    QString table;
    QString column;
    QString focus;   // the column, for a line the lines' travel name
    QString value;   // trimmed
    const usage_registry* domain = nullptr;
    // A value of only zeros: a code only where the owner's register holds
    // a code of only zeros (elsewhere such a value names none).
    bool zeros = false;
    // Where the code came from: a line's code, or a row's of a set.
    bool line = false;
};

// The rows of the written table whose codes pass as they stand: a code
// one of them holds in the same column is no new code of the write (a set
// that is replaced whole keeps a line it held).
struct held_rows {
    QString where;
    QVariantList values;
};

// Inside the write's transaction: the locks the code changes of the codes'
// domains hold, those not in `taken` yet, in the order of their keys.
void lock_codes(connection& conn, const std::vector<written_code>& codes, std::set<QString>& taken);
// Under those locks: the first code (in the order given) its owner's
// register, within the company, no longer holds, nor `held` rows hold in
// its column; one indexed look-up for each owner's distinct codes.
std::optional<written_code> first_missing(connection& conn, short company, const std::vector<written_code>& codes,
                                          const held_rows* held = nullptr);

// Under those locks: every code (in the order given, each once) its
// owner's register, within the company, no longer holds, at most `limit`.
std::vector<written_code> all_missing(connection& conn, short company, const std::vector<written_code>& codes,
                                      size_t limit, const held_rows* held = nullptr);

// The codes rows already written into `table` name (those meeting `where`
// with `params`), each distinct code of each code column once, the codes of
// the register whose table is `leave_out` aside: a writer that copies rows
// whole (a carry into the next year) checks them so, under the locks of
// row_codes::lock_columns taken before it wrote, and at most `limit` of
// those no longer standing come back.
std::vector<written_code> missing_in_rows(connection& conn, short company, const QString& table, const QString& where,
                                          const QVariantList& params, const QString& leave_out = {},
                                          size_t limit = 10);

// The codes named as a refusal names them, one a line: the domain's word
// and the code.
QString named_codes(const std::vector<written_code>& codes);

// The codes a bulk writer writes into `table` (values in `columns` order):
// each distinct code of each code column once, gathered row by row.
class row_codes {
public:
    row_codes(const QString& table, const QStringList& columns);
    // The table has no code column among `columns`: nothing to check.
    bool none() const { return at_.empty(); }
    // The codes of the register whose table is `owner_table` left out: a
    // writer of that register's own records writes them with it.
    void leave_out(const QString& owner_table);
    void add(const QVariantList& row);
    void add(const std::vector<QVariantList>& rows);
    const std::vector<written_code>& codes() const { return codes_; }
    // The locks of every domain of the code columns, whatever codes come
    // (a writer that checks the codes itself as it reads them), those not
    // in `taken` yet, in the order of their keys.
    void lock_columns(connection& conn, std::set<QString>& taken) const;
    // lock_codes and first_missing over the codes gathered.
    std::optional<written_code> missing(connection& conn, short company, const held_rows* held = nullptr);

private:
    QString table_;
    std::vector<std::pair<int, code_column>> at_;   // row position, column
    std::vector<written_code> codes_;
    std::set<std::pair<int, QString>> seen_;
};

// Where a bulk writer without a refusal of its own stops on a code that
// no longer stands: db_error refused_value_error naming the table and
// column, with the code after a colon, so nothing of the write is kept.
[[noreturn]] void refuse_code(const char* writer, const written_code& code);

// The code checks of one save of a register, its table's and its lines'
// code columns found once.
class stored_codes {
public:
    explicit stored_codes(const register_decl& decl);

    // The codes the row and its lines write: not blank (a blank text, or
    // what a line's blank is stored as, names no code) and not already
    // held, by the stored row (`stored`) in the same column or by a line of
    // `loaded` in the same column of the same lines. A line the save leaves
    // out (blank where a value is needed) is passed by; a line's link
    // columns hold the record's own key.
    std::vector<written_code> written(const declared_row& row, const declared_row* stored,
                                      const QMap<QString, std::vector<declared_row>>& lines,
                                      const declared_record* loaded) const;
    // The row's own codes found again in `codes` (its checks may have
    // changed the row since: a used record keeps its code), the lines'
    // as they were.
    void row_again(const declared_row& row, const declared_row* stored, std::vector<written_code>& codes) const;
    // Inside the save's transaction: lock_codes, those this save has not
    // taken yet.
    void lock(connection& conn, const std::vector<written_code>& codes);
    // Under those locks: first_missing.
    std::optional<written_code> missing(connection& conn, short company, const std::vector<written_code>& codes);

private:
    struct table_codes {
        QString table;
        const child_decl* child = nullptr;   // null: the register's own table
        std::vector<code_column> columns;
    };
    void row_codes_of(const table_codes& t, const declared_row& row, const declared_row* stored,
                      std::vector<written_code>& out) const;
    std::vector<table_codes> tables_;
    std::set<QString> locked_;
};

} // namespace kavon::store
