#pragma once
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "database/store/declared_query.h"
#include "database/store/save_outcome.h"
#include "kit/fields/field_decl.h"
#include "kit/record/record_navigator.h"

namespace kavon {
class connection;
}

namespace kavon::record {

// One line of the list tab: the record's key and the cells shown.
struct list_row {
    QVariant key;
    QStringList cells;
};

// What a register's rules give its record screen: the keys to step through,
// the stored record of a key, the save and the delete. Rules classes have no
// widgets and show nothing: a refusal travels back in the outcome and the
// screen shows it.
class record_rules {
public:
    virtual ~record_rules() = default;

    virtual record_source& keys() = 0;
    // The stored record, every declared column; nullopt when it is gone.
    virtual std::optional<kit::field_row> load(const QVariant& key) = 0;
    // The stored record nearest beyond `shown` in the order of keys() (the
    // next when `forward`, else the previous) with its key, read in one
    // statement where the rules can; nullopt when there is none or the
    // rules cannot (the screen then asks keys() and load()).
    virtual std::optional<std::pair<QVariant, kit::field_row>> load_beyond(const QVariant& /*shown*/, bool /*forward*/)
    {
        return std::nullopt;
    }
    // Stores `row`: a new record when `loaded` is empty, else the record as
    // it was loaded (vanished or changed meanwhile when the stored row is no
    // longer that). `done` carries the key stored.
    virtual store::save_outcome save(const kit::field_row& row, const std::optional<kit::field_row>& loaded)
    {
        return save(row, loaded, {});
    }
    // The same, with the questions the user already agreed to (the answer
    // tokens of the confirm outcomes this save met so far).
    virtual store::save_outcome save(const kit::field_row& row, const std::optional<kit::field_row>& loaded,
                                     const store::answers&)
    {
        return save(row, loaded);
    }
    // The key New offers in a key box the user types (the largest plus one,
    // not reserved); nullopt: the register gives its keys itself.
    virtual std::optional<QVariant> proposed_key() { return std::nullopt; }
    // Deletes the loaded record in one transaction.
    virtual store::save_outcome remove(const kit::field_row& loaded) = 0;
    // Why the record may not go, asked before the delete question; empty:
    // it may.
    virtual QString delete_refusal(const QVariant&) { return {}; }
    // Every record for the list tab, the cells in the order of `columns`.
    virtual std::vector<list_row> list(const QStringList&) { return {}; }
    // The database of a register stored in its declared table: the list tab
    // then reads the listed columns from the table a page at a time, in key
    // order, and list() is not asked. Null: list() gives the rows.
    virtual connection* list_connection() { return nullptr; }
    // The rows of `table` the list tab reads (the register's own rows).
    virtual store::declared_query list_query(connection& conn, const QString& table)
    {
        return store::declared_query(conn, table);
    }
};

} // namespace kavon::record
