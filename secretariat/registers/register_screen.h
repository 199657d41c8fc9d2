#pragma once
#include <QString>

#include "kit/record/record_screen.h"

namespace kavon::secretariat {

// The record screen of a secretariat register: its tabs captioned as the
// registers caption them (blanks included), the search tab before the
// list, the exit button, and Esc leaving the screen open.
record::record_screen_declaration register_screen(const QString& form_name, const QString& caption);

// The registers' "محاسبه" search: it stands before the list, keeps its tab
// in front, and the list shows what it found and nothing before.
void compute_search(record::record_screen_declaration& d);

} // namespace kavon::secretariat
