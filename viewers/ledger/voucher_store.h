#pragma once
// The accounting voucher as its viewer reads it: the header of the voucher
// under a tracking number and its lines by line number, each with the
// names of its subsidiary and detail accounts and the subsidiary account's
// flags, joined in where the chart has them.
#include <QString>

#include "viewers/frame/viewer_descriptor.h"

namespace kavon {
class connection;
}

namespace kavon::viewers::ledger {

// The voucher of `company` under tracking number `paygir`: its header
// columns, its lines ordered by `radif` with `hasab_name`, `TAF_name`
// (null without a detail account), `c_quantity`, `c_dollar`, `c_group_taf`,
// `c_control_save`, `c_control_aghdam` and `taf_ok`. Not found: no rows.
viewer_document voucher_by_tracking(connection& conn, short company, qint64 paygir);

// The name of the general account `number3` (level 3), empty when there is none.
QString general_account_name(connection& conn, short company, const QString& number3);
// The names of a centre and a project by their codes, empty when not found.
QString centre_name(connection& conn, short company, const QString& code);
QString project_name(connection& conn, short company, const QString& code);

} // namespace kavon::viewers::ledger
