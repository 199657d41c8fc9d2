#pragma once
#include <QString>

#include "kit/finalise/period_finalise.h"

namespace kavon {
class connection;
}

namespace kavon::contracts {

// Whether the company's contract of `serial` is final, read now (false
// when there is none).
bool contract_final(connection& conn, short company, qint64 serial);

// The right that guards un-finalising contracts (its menu item's).
namespace contract_admin_rights {
inline const QString unfinalise = QStringLiteral("menu_gharar_unfinal");
} // namespace contract_admin_rights

// The contracts' member of the finalise family: the company's contracts by
// contract date, the flag a text "0"/"1", a history row per contract whose
// flag changes, the run under the contract lock with its row in the
// contracts' activity log. Finalising (`gharar_final`, opened by the
// contract screen's `final` button) starts at the last finalised date,
// needs the contract change right and closes when done; un-finalising
// (`gharar_unfinal`, from its menu item) ends at the last finalised date,
// needs its own right and stays open.
const kit::finalise_member& contract_finalise_member();
// The same member as the un-finalise dialog names it (its own name and
// caption, no help topic).
const kit::finalise_member& contract_unfinalise_member();

namespace contract_admin_forms {
inline const QString finalise = QStringLiteral("gharar_final");
inline const QString unfinalise = QStringLiteral("gharar_unfinal");
} // namespace contract_admin_forms

} // namespace kavon::contracts
