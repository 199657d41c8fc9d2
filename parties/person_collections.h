#pragma once
#include "kit/collection/collection_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::parties {

// How person collections are stored: `file_collection`, one row per member
// with its kind (`no_person`), named on the screen from the shared person
// list; nothing points to a collection's number.
store::collection_decl person_collection_decl();

// The shared person list as members: code, "family name title", kind.
std::vector<kit::collection_member> person_members(connection& conn, login_state& state);

// The person collections `file_collection`: natural and legal persons of
// the company in one numbered, named list; a member's card opens from the
// grid.
class person_collection_form : public kit::collection_screen {
    Q_OBJECT
public:
    explicit person_collection_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    // "m_person": the card of the current member's kind (1 natural, any
    // other legal) at its code, when the user may open it.
    bool open_member_card();

protected:
    record::record_rights rights_now() override;
};

} // namespace kavon::parties
