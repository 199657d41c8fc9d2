#pragma once
#include <vector>

#include "secretariat/notices/letter_notices.h"

class QPushButton;
class QTableWidget;

namespace kavon::secretariat {

class letter_form;

// The lines of a letter screen as a notice dialog reads them, typed ones
// too: its referral lines (the outgoing screen's copies), or with `copies`
// the internal screen's copy lines. Their grid is left standing on its
// first row.
std::vector<notices::place_line> notice_lines(letter_form& form, bool copies);
// The grid of those lines (null when the screen has none).
QTableWidget* notice_lines_table(letter_form& form, bool copies);

// The secretariat letter screen's `message_carbar` button, captioned for
// its kind, opening the kind's notice dialog; null on another screen.
QPushButton* add_notice_button(letter_form& form);
// Opens the notice dialog of the screen's kind over the lines it holds now,
// modal; false when the screen has none.
bool open_notices(letter_form& form);

// Gives the three secretariat letter screens their notice button; called
// after they are registered.
void add_letter_notice_buttons();

} // namespace kavon::secretariat
