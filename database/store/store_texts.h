#pragma once
#include <QString>

namespace kavon::store::texts {

// A record changed or deleted at another station between loading and
// saving; the screen shows the stored record again. Every register and
// document says it in these words.
inline const QString changed_meanwhile =
    QStringLiteral(" سند فوق توسط كاربران ديگر تغيير كرده است .... اطلاعات مجدد نمايش داده ميشود ");

} // namespace kavon::store::texts
