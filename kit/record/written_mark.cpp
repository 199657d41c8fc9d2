/*
 * Runs the write of a single check box and puts the box back when the write does not succeed.
 */
#include "kit/record/written_mark.h"

#include <QCheckBox>

#include "database/db_error.h"
#include "services/ui/messages.h"

namespace kavon::record {

bool write_mark(QCheckBox* box, bool on, const std::function<store::save_outcome()>& write)
{
    store::save_outcome outcome;
    try {
        outcome = write();
    } catch (const db_error& e) {
        report_db_error(e);
        // The fault was already reported, so the refusal carries no message and nothing is shown
        // twice.
        outcome = store::save_outcome::refused({});
    }
    if (outcome.ok())
        return true;
    if (!outcome.message.isEmpty())
        show_message(outcome.message);
    if (box) {
        // With signals blocked, putting the box back does not set off another write.
        const QSignalBlocker block(box);
        box->setChecked(!on);
    }
    return false;
}

} // namespace kavon::record
