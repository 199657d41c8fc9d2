#pragma once
#include <QString>

namespace kavon::store::texts {

// A record changed or deleted at another station between loading and
// saving; the screen shows the stored record again. Every register and
// document says it in these words.
inline const QString changed_meanwhile =
    QStringLiteral(" سند فوق توسط كاربران ديگر تغيير كرده است .... اطلاعات مجدد نمايش داده ميشود ");

// Two stations wrote the same documents at once and the engine stopped
// this write twice; nothing was kept and the user may try again.
inline const QString busy_meanwhile =
    QStringLiteral(" همزمان كاربر ديگري در حال ثبت همين اسناد است .... اطلاعات ثبت نشد ، لطفا مجددا سعي نماييد ");

// A value that cannot be stored or looked for as typed (a control
// character, more than its column holds): the session's invalid-value text.
inline const QString invalid_value = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

// A write the user's rights do not allow, refused by the store whichever
// caller asks.
inline const QString no_right = QStringLiteral(" شما مجوز اين عمل را نداريد ");

} // namespace kavon::store::texts
