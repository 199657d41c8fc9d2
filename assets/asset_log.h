#pragma once

#include "kit/log/log_print.h"
#include "kit/log/log_screen.h"

namespace kavon::assets {

// The assets' activity log screen `amval_carbar_control` over the log
// screen kit: the company's rows of `amval_carbar_control` by day and user,
// oldest first; "حذف اطلاعات" stands there and deletes nothing. Opened under
// its menu item's right, checked at opening.
const kit::log_screen_decl& asset_log_screen();

namespace asset_log_rights {
inline const QString open = QStringLiteral("menu_amval_carbar_control");
} // namespace asset_log_rights

// The log's print form `amval_CARBAR_CONTROL_REP` (layout file
// "amval_carbar_control_rep.rpx", found whatever its letter case): the
// listed rows numbered from 1 under the title "كنترل كاربران اموال و
// دارايي"; nothing while the grid lists nothing.
const kit::log_print_form& asset_log_print();

// Registers the screen and its print form.
void register_asset_log_form();

} // namespace kavon::assets
