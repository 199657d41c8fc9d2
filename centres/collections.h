#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "database/store/member_collections.h"

namespace kavon {
class connection;
}

namespace kavon::centres {

struct centre_kind;

using collection_line = store::collection_member;
using code_collection = store::member_collection;
using store::collection_delete_rows_question;
using store::collection_entry;
using store::collection_name_missing;
using store::collection_name_taken;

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

// How the collections of one kind are stored.
store::collection_decl collection_decl_of(const centre_kind& kind);

// The collections of one kind (centre or project) for one company: the
// lines are named from the register; a delete is refused while an account
// of the company points to the collection, and the accounts follow their
// collections down.
class centre_collections : public store::member_collections {
public:
    centre_collections(connection& conn, const centre_kind& kind, int company);
};

} // namespace kavon::centres
