#pragma once
#include <QString>

#include "secretariat/letters/letter_store.h"

namespace kavon {
struct login_state;
namespace masterdata {
struct list_definition;
}
}

namespace kavon::secretariat {

namespace correspondent_texts {
inline const QString business_log = QStringLiteral(" ليست طرف مکاتبات تجاري ");
inline const QString internal_log = QStringLiteral(" ليست طرف مکاتبات داخلي ");
} // namespace correspondent_texts

// The automation's two lists of correspondents in `kavon_person`, each
// edited whole in one grid and saved whole:
//  - business (`kavon_auto_file_person`, `no_person` 1): parties of the
//    register, shown by full name with code and kind; a name must be a
//    party's (read from the session's shared party list, read again once
//    the register changed), a party no longer registered is not shown and
//    is dropped by the next save; the card button opens the party's card
//    when the user may open that card;
//  - internal (`kavon_auto_person_internal`, `no_person` 2): names, offered
//    from the company's final personnel; a row still holding a party code
//    shows that party's full name and is saved as a name.
// Enter goes on to the next cell. Names repeat when same_text says so. Each save is one transaction with
// its action-log row; the internal save also turns every letter's internal
// party code into that party's full name (kinds 1 to 3), all or nothing.
// The secretariat's edition (`kavon_file_person`, `kavon_person_internal`)
// edits the same rows under its own names and captions and keeps a name
// typed twice.
const masterdata::list_definition&
business_correspondents_list(letters::letter_edition edition = letters::letter_edition::automation);
const masterdata::list_definition&
internal_correspondents_list(letters::letter_edition edition = letters::letter_edition::automation);

// Registers the rows sources of both lists of both editions for the session
// `state`.
void register_correspondent_sources(login_state& state);

} // namespace kavon::secretariat
