#pragma once

#include "kit/settings/settings_page.h"

namespace kavon::contracts {

// The contract settings page `gharar_setup`: the date-order check saved in
// place under the settings right, the situation whose contracts are carried
// into the next fiscal year, the carry-over and the wipe of the next year,
// each checking the right when it runs.
kit::settings_page_decl contract_setup_page();

namespace contract_setup_rights {
inline const QString setup = QStringLiteral("menu_gharar_setup");
} // namespace contract_setup_rights

// The page's carry-over and wipe as their buttons run them (questions,
// busy pointer, notices); false when nothing was run.
bool run_carry_over(kit::settings_page& page);
bool run_wipe(kit::settings_page& page);

} // namespace kavon::contracts
