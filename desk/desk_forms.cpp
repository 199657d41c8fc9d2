/*
 * Gathers the desk's registrations behind one call, leaving the details to each screen's own
 * register function.
 */
#include "desk/desk_forms.h"

#include "desk/caller_log.h"
#include "desk/day_book_screen.h"
#include "desk/day_book_search.h"
#include "desk/telephone_book_screen.h"

namespace kavon::desk {

void register_desk_forms()
{
    register_day_book_screens();
    register_day_book_search();
    register_caller_log();
    register_telephone_book();
}

} // namespace kavon::desk
