#pragma once
// The codes of other registers that a register's save writes (a contract's
// party, a card's centre, a line's item): each is checked, under the lock
// its code change holds, to still stand in the register that owns it, so no
// save names a code changed or removed meanwhile.
#include <QMap>
#include <QString>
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
std::vector<code_column> code_columns(const QString& table);

// One code a save writes.
struct written_code {
    QString table;
    QString column;
    QString focus;   // the column, for a line the lines' travel name
    QString value;   // trimmed
    const usage_registry* domain = nullptr;
};

// The code checks of one save of a register, its table's and its lines'
// code columns found once.
class stored_codes {
public:
    explicit stored_codes(const register_decl& decl);

    // The codes the row and its lines write: not blank (a blank text or
    // only zeros names no code) and not already held, by the stored row
    // (`stored`) in the same column or by a line of `loaded` in the same
    // column of the same lines. A line the save leaves out (blank where a
    // value is needed) is passed by; a line's link columns hold the
    // record's own key.
    std::vector<written_code> written(const declared_row& row, const declared_row* stored,
                                      const QMap<QString, std::vector<declared_row>>& lines,
                                      const declared_record* loaded) const;
    // Inside the save's transaction: the locks the code changes of the
    // codes' domains hold, those this save has not taken yet, in the order
    // of their keys.
    void lock(connection& conn, const std::vector<written_code>& codes);
    // Under those locks: the first code its owner's register (within the
    // company) no longer holds; one indexed look-up for each distinct code.
    std::optional<written_code> missing(connection& conn, short company, const std::vector<written_code>& codes);

private:
    struct table_codes {
        QString table;
        const child_decl* child = nullptr;   // null: the register's own table
        std::vector<code_column> columns;
    };
    std::vector<table_codes> tables_;
    std::set<QString> locked_;
};

} // namespace kavon::store
