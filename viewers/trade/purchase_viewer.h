#pragma once
// The purchase family's viewers over the frame: the purchase invoice and
// the purchase return (one variant table), and the purchase request that
// its approver answers with an approved quantity per line.
#include "viewers/frame/viewer_descriptor.h"

namespace kavon::viewers::trade {

namespace purchase_texts {
inline const QString invoice_caption = QStringLiteral("فاكتور خريد & خريد ");
inline const QString return_caption = QStringLiteral(" مرجوع فاكتور خريد & خريد ");
inline const QString request_caption = QStringLiteral("تاييد درخواست خريد & خريد ");
} // namespace purchase_texts

viewer_descriptor purchase_invoice_viewer();
viewer_descriptor purchase_return_viewer();
// The purchase request: approved with its approved quantities, or refused.
viewer_descriptor purchase_request_viewer();

} // namespace kavon::viewers::trade
