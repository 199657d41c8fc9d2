#pragma once
#include <QString>

#include "kit/log/log_print.h"
#include "kit/log/log_screen.h"

namespace kavon::kit {

// The activity log of a subsystem's company rows (`<prefix>_carbar_control`):
// description, action, user serial, user name and stamp, the company's rows
// only, oldest first (rows of one moment by user, action, description);
// "حذف اطلاعات" stands there and deletes nothing. The table also names the
// screen.
log_screen_decl company_log_decl(const QString& table, const QString& caption);

// Registers a log screen under its form name, opened as a child window
// only with `open_right` (else `refusal` is shown).
void register_log_screen(const log_screen_decl& decl, const QString& open_right, const QString& refusal);

// Registers a company log screen as register_log_screen does, and its
// print form over the listed rows.
void register_company_log(const log_screen_decl& decl, const QString& open_right, const log_print_form& print,
                          const QString& refusal);

} // namespace kavon::kit
