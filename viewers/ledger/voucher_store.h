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

// The names a line's details show, looked up by a code of the line: its
// general account (level 3) by `number3`, its centre and its project.
enum class coded_name { general_account, centre, project };
// The name of `code` in `company`, empty when the code is blank or has none.
QString name_of(connection& conn, short company, coded_name what, const QString& code);

} // namespace kavon::viewers::ledger
