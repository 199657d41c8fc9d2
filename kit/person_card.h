#pragma once
#include <QString>

namespace kavon::kit {

// Opens the card of person `code` from a list that shows persons: a natural
// person's card ("FILE_real") or a legal person's ("FILE_unreal"), only
// under that card's right. False when the right is missing (nothing opens)
// or the card does not open.
bool open_person_card(bool natural, const QString& code);

} // namespace kavon::kit
