#pragma once
#include <QString>
#include <memory>

#include "services/reports/report_layout.h"

class QWidget;

namespace kavon {
class print_form;
struct report_context;
}

namespace kavon::secretariat {

class letter_form;
struct letter_variant;

// The letter sheet of a register: the company header, the register's
// title, the framed block of the letter's header fields and the table of
// its referral (outgoing: copy) lines with their answers.
report_layout letter_layout(const letter_variant& v);

// The sheet of the letter a screen shows: the texts as they stand on the
// screen, the lines as stored. Null when no letter is shown.
std::unique_ptr<print_form> letter_print_form(letter_form& form, const report_context& context);
// The same in its preview window.
QWidget* show_letter_print(letter_form& form, const report_context& context);

} // namespace kavon::secretariat
