#include "secretariat/workflow/sender_parts.h"

#include "database/db_error.h"
#include "services/ui/messages.h"

namespace kavon::secretariat {

bool sender_part_may_change(sender_host& host)
{
    const qint64 number = host.shown_number();
    QString refusal;
    if (number <= 0 || host.adding()) {
        refusal = sender_part_texts::not_saved;
    } else {
        try {
            refusal = host.documents().change_refusal(number);
        } catch (const db_error& e) {
            report_db_error(e);
            return false;
        }
    }
    if (refusal.isEmpty())
        return true;
    show_message(refusal);
    return false;
}

} // namespace kavon::secretariat
