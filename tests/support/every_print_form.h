#pragma once
// For the tests of the print button (they link the shell): the print forms
// the program registers at start-up, the shell's own and every folder's.
#include "admin/admin_forms.h"
#include "app/printing/print_command.h"
#include "centres/centres_forms.h"
#include "items/items_forms.h"
#include "parties/parties_forms.h"
#include "secretariat/secretariat_forms.h"

namespace kavon::test {

inline void register_every_print_form()
{
    printing::register_print_forms();
    register_admin_prints();
    centres::register_centre_prints();
    parties::register_party_prints();
    items::register_item_prints();
    register_secretariat_prints();
}

} // namespace kavon::test
