#pragma once

namespace kavon::kit {
struct code_change_declaration;
}

namespace kavon::centres {

struct centre_kind;

// The code and name change `center_rename_code` / `projeh_rename_code`
// declared over the kit's change screen: every use of one centre's
// (project's) code moves to another defined code, or the record is
// renamed; final documents refuse it unless "با اسناد قطعي" is ticked.
const kit::code_change_declaration& code_change_of(const centre_kind& kind);

} // namespace kavon::centres
