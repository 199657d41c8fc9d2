#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "masterdata/lists/list_repository.h"

namespace kavon {
class connection;
}

namespace kavon::masterdata {

// A list whose rows another part of the system keeps in a table of its own
// (list_store::outside): its owner registers, under the list's form name,
// how the rows are read, offered and written, and the list editor and
// screen work over them as over a base list.
struct list_source {
    // The stored rows, in the order shown.
    std::function<std::vector<list_entry>(connection& conn, int company)> read;
    // Replaces the stored list by `rows` (those whose trimmed name is not
    // empty, in grid order) in one transaction with whatever goes with it;
    // throws db_error after rolling back, the stored list then unchanged.
    std::function<void(connection& conn, int company, const std::vector<list_entry>& rows)> replace;
    // The entries the name column offers for what is typed (a page of a
    // long register); unset: the column offers nothing of the source's.
    std::function<std::vector<list_entry>(connection& conn, int company, const QString& typed)> offered;
    // Set: a name must be one of the source's entries. The entry of a
    // trimmed name (its name, code and kind); nullopt when none has it.
    std::function<std::optional<list_entry>(connection& conn, int company, const QString& name)> find;
    // Set: the screen has a card button opening the current row's entry.
    std::function<void(const list_entry& row)> card;
    // Set: the name cell's drop-down shows the offered entries' name, code
    // and kind in columns under these captions (else their names only).
    QStringList offered_captions;
};

// Registers (or replaces) the source of the list screen `form`.
void set_list_source(const QString& form, list_source source);
// The source of `form`; throws db_error when none is registered.
const list_source& list_source_of(const QString& form);

} // namespace kavon::masterdata
