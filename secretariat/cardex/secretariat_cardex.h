#pragma once
#include <vector>

#include "kit/cardex/cardex_screen.h"

namespace kavon::secretariat {

// The secretariat's nine cardex reports: the finalised letters of one
// referral place, copy place, project, centre, contract, work file,
// subject, unit or internal correspondent, within a range of registration
// dates; the place reports list one row per matching line.
const std::vector<kit::cardex_decl>& secretariat_cardex_decls();
const kit::cardex_decl* find_secretariat_cardex(const QString& form_name);

// Registers the nine with the opener under their form names.
void register_secretariat_cardex();

} // namespace kavon::secretariat
