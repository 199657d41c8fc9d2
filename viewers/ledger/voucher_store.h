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

// The name a line's code of `line_column` has in its list: the general
// account of `number3` (level 3), the centre of `center`, the project of
// `projeh`; empty for an empty code or one the list has not.
QString code_name(connection& conn, short company, const QString& line_column, const QString& code);

} // namespace kavon::viewers::ledger
