/*
 * Moves a page cursor one step either way and calls `show` only when it moved; database errors
 * from either are reported here.
 */
#include "kit/attach/page_step.h"

#include "database/db_error.h"
#include "database/store/attachment_store.h"

namespace kavon::kit {

void step_page(store::page_cursor* cursor, bool forward, const std::function<void()>& show)
{
    if (!cursor)
        return;
    try {
        if (forward ? cursor->next() : cursor->previous())
            show();
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

} // namespace kavon::kit
