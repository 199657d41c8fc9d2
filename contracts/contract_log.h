#pragma once

#include "kit/log/log_print.h"
#include "kit/log/log_screen.h"

namespace kavon::contracts {

// The contracts' activity log screen `gharar_carbar_control` over the log
// screen kit: the company's rows of `gharar_carbar_control` by day and user,
// oldest first; "حذف اطلاعات" stands there and deletes nothing. Opened under
// its menu item's right, checked at opening.
const kit::log_screen_decl& contract_log_screen();

namespace contract_log_rights {
inline const QString open = QStringLiteral("menu_gharar_carbar_control");
} // namespace contract_log_rights

// The log's print form `gharar_CARBAR_CONTROL_REP` (layout file
// "GHARAR_carbar_control_rep.rpx", found whatever its letter case): the
// listed rows under the title " كنترل كاربران قراردادها"; nothing while the
// grid lists nothing.
const kit::log_print_form& contract_log_print();

// Registers the screen and its print form.
void register_contract_log_form();

} // namespace kavon::contracts
