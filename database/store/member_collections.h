#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "database/store/save_outcome.h"
#include "database/module_log.h"
#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::store {

// One member line of a collection's grid: a code, the name the grid shows
// and (person collections) the member's kind. A line with a blank code or a
// blank name is not stored; its position is skipped in the stored lines.
struct collection_member {
    QString code;
    QString name;
    int kind = 0;
    // What a drop-down of members shows for it (empty: the code and the
    // name); not stored.
    QString listed{};
    bool operator==(const collection_member& o) const { return code == o.code && name == o.name && kind == o.kind; }
};

// A numbered, named set of codes, kept as one row per member repeating the
// name and the remarks. The numbers run 1, 2, 3 ... without gaps, within
// one company or, for collections that belong to none, over the table.
struct member_collection {
    int serial = 0;   // 0 before the first save
    QString name;
    QString attach;
    std::vector<collection_member> lines;   // in grid order
    bool operator==(const member_collection&) const = default;
};

// One line of the list of collections.
struct collection_entry {
    int serial = 0;
    QString name;
};

// How one kind of collection is stored.
//  - table, member_column: the collection table and its member-code column
//    (a whole-number column takes the codes as numbers: a code that is not
//    one is not stored);
//  - of_company: the rows carry the owning company in `company`; false:
//    the collections belong to no company and are listed, numbered and
//    renumbered over the whole table (whose `company` column may then be
//    the member column), and the register is read over all companies;
//  - kind_column: the column keeping each member's kind (empty: none);
//  - register_*: the register the members are named from when a
//    collection is loaded (empty: the lines come back unnamed and the
//    screen names them from its shared list);
//  - pointer_*: a table whose rows point to a collection by number (empty:
//    none): a delete is refused while a row of the company points to the
//    collection, naming the first one, and the pointers of later
//    collections follow them one number down;
//  - registered_only: a line whose code the register does not hold is not
//    stored;
//  - log_text: before the collection's number in the log row of a save,
//    and of a delete unless delete_log_text is given;
//  - no_lines: the refusal of a save without a storable line;
//  - unique_names: a save is refused under a name another collection has;
//  - lines_by_member: the lines are loaded in the text order of their
//    codes (else in their saved order);
//  - log_module: the module's activity log the log rows go to (unset: the
//    system log).
struct collection_decl {
    QString table;
    QString member_column;
    QString kind_column;
    bool of_company = true;
    QString register_table;
    QString register_code;
    QString register_name;
    QString pointer_table;
    QString pointer_column;
    QString pointer_name_column;
    QString pointer_refusal;   // before the pointing row's name
    bool registered_only = false;
    QString log_text;
    QString delete_log_text;
    QString no_lines;
    bool unique_names = true;
    bool lines_by_member = false;
    std::optional<companies::module_log> log_module{};
};

QString collection_name_missing();
QString collection_name_taken();
QString collection_delete_rows_question();

// The collections of one kind for one company (`company` is not read for
// collections that belong to none). Every write is one transaction under
// the table's lock with its log row.
class member_collections {
public:
    member_collections(connection& conn, collection_decl decl, int company = 0);

    const collection_decl& decl() const { return decl_; }

    // One entry per collection, by number.
    std::vector<collection_entry> list() const;
    // The collection with its lines in saved order (named from the
    // register as it stands now when the declaration names one).
    std::optional<member_collection> load(int serial) const;

    // A new collection takes the largest number plus one, taken
    // inside the saving transaction. Refused without a name, without a line
    // that is stored (a code and a name), or under a name another collection
    // has.
    save_outcome create(const member_collection& typed, const companies::log_actor& actor);
    // A list handed over from another screen stored as a new collection as
    // it is: no name check (such lists share one name), every line with a
    // code stored, positions counted from `first_position`.
    save_outcome create_listed(const member_collection& listed, int first_position,
                                      const companies::log_actor& actor);
    // Rewrites the lines of the loaded collection; `vanished` when its number
    // no longer holds it (deleted or renumbered at another station),
    // `changed` when it was changed meanwhile.
    save_outcome update(const member_collection& typed, const member_collection& loaded,
                               const companies::log_actor& actor);
    // Deletes the loaded collection unless a pointer of the company points
    // to it; every later collection and every pointer to one moves one
    // number down, in the same transaction.
    save_outcome remove(const member_collection& loaded, const companies::log_actor& actor);
    // Why collection `serial` may not be deleted; nullopt: it may.
    std::optional<QString> delete_refusal(int serial) const;

private:
    // "company = ? AND " (with `prefix` before the column) and its value
    // when the collections belong to a company; nothing otherwise.
    QString owner_condition(QVariantList& params, const QString& prefix = {}) const;
    // The member code as the member column takes it: trimmed text, or a
    // number for a number column (a NULL QVariant when it is none).
    QVariant member_value(const QString& code) const;
    // The lines of `c` that are stored; listed ones need only a code.
    std::vector<size_t> stored_lines(const member_collection& c, bool named_only) const;
    std::optional<member_collection> read(int serial, bool with_names) const;
    std::optional<save_outcome> unwritable(const member_collection& c) const;
    bool name_taken(const QString& name, int except_serial) const;
    void insert_lines(int serial, const member_collection& c, int first_position, bool named_only);
    save_outcome insert(const member_collection& c, int first_position, bool checked,
                               const companies::log_actor& actor);

    connection& conn_;
    collection_decl decl_;
    int company_;
    bool number_members_ = false;
};

} // namespace kavon::store
