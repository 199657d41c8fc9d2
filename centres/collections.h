#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "database/store/save_outcome.h"
#include "database/system_log.h"

namespace kavon {
class connection;
}

namespace kavon::centres {

struct centre_kind;

// One line of a collection's grid: a centre (project) code and its name as
// the grid shows it. A line with a blank code or a blank name is not stored;
// its position is skipped in the stored line numbers.
struct collection_line {
    QString code;
    QString name;
    bool operator==(const collection_line&) const = default;
};

// A centre or project collection of one company: a numbered, named set of
// codes that ledger accounts point to by number. A company's numbers run 1,
// 2, 3 ... without gaps.
struct code_collection {
    int serial = 0;   // 0 before the first save
    QString name;
    QString attach;
    std::vector<collection_line> lines;   // in grid order
    bool operator==(const code_collection&) const = default;
};

// One line of the list of collections.
struct collection_entry {
    int serial = 0;
    QString name;
};

// The texts of the collection screens of one kind.
struct collection_texts {
    QString form_name;       // center_collection / projeh_collection
    QString caption;
    QString code_heading;    // "كد مركز"
    QString name_heading;    // "نام مركز"
    QString fill_button;     // "کليه مراکز"
    QString no_lines;        // a save without a storable line
    QString in_account;      // first part of the refusal of a delete
    QString log_text;        // before the collection's number in the log
    QString account_column;  // hasab_hasab's column pointing at a collection
};
const collection_texts& texts_of_collections(const centre_kind& kind);

QString collection_name_missing();
QString collection_name_taken();
QString collection_delete_rows_question();

// The collections of one kind (centre or project) for one company. Every
// write is one transaction under the table's lock with its log row.
class centre_collections {
public:
    centre_collections(connection& conn, const centre_kind& kind, int company);

    // One entry per collection, by number.
    std::vector<collection_entry> list() const;
    // The collection with its lines in saved order, each named from the
    // register as it stands now (empty when the code is gone).
    std::optional<code_collection> load(int serial) const;

    // A new collection takes the company's largest number plus one, taken
    // inside the saving transaction. Refused without a name, without a line
    // that has a code and a name, or under a name another collection of the
    // company has.
    store::save_outcome create(const code_collection& typed, const companies::log_actor& actor);
    // Rewrites the lines of the loaded collection; `vanished` when its number
    // no longer holds it (deleted or renumbered at another station),
    // `changed` when it was changed meanwhile.
    store::save_outcome update(const code_collection& typed, const code_collection& loaded,
                               const companies::log_actor& actor);
    // Deletes the loaded collection unless an account of the company points
    // to it; every later collection and every account pointing to one moves
    // one number down, in the same transaction.
    store::save_outcome remove(const code_collection& loaded, const companies::log_actor& actor);
    // Why collection `serial` may not be deleted (an account of the company
    // points to it; the first account is named); nullopt: it may.
    std::optional<QString> delete_refusal(int serial) const;

private:
    std::optional<code_collection> read(int serial, bool with_names) const;
    std::optional<store::save_outcome> unwritable(const code_collection& c) const;
    bool name_taken(const QString& name, int except_serial) const;
    void insert_lines(int serial, const code_collection& c);

    connection& conn_;
    const centre_kind& kind_;
    int company_;
};

} // namespace kavon::centres
