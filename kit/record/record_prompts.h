#pragma once
#include <QString>

#include "database/store/store_texts.h"
#include "services/ui/messages.h"

namespace kavon::record {

// A record screen talks to the user through the program's dialogue
// (services/ui/messages.h); the names stay reachable here for the screens
// that still call them as record::show_message and the like.
using kavon::ask_question;
using kavon::show_message;
using kavon::show_notice_text;
// The same question after `notice` is shown on its own (when not empty).
inline bool ask_question(const QString& text, const QString& notice)
{
    if (!notice.isEmpty())
        show_message(notice);
    return ask_question(text);
}

// The common texts of the record screens.
namespace texts {
inline const QString first = QStringLiteral("اولين");
inline const QString previous = QStringLiteral("قبلي");
inline const QString next = QStringLiteral("بعدي");
inline const QString last = QStringLiteral("آخرين");
inline const QString append = QStringLiteral("جديد");
inline const QString update = QStringLiteral("ذخيره");
inline const QString cancel = QStringLiteral("برگشت");
inline const QString remove = QStringLiteral("حذف");
inline const QString exit = QStringLiteral("خروج");
inline const QString entry_tab = QStringLiteral("ورود اطلاعات");
inline const QString list_tab = QStringLiteral("ليست اطلاعات");
inline const QString search_tab = QStringLiteral("جستجو");
inline const QString search_button = QStringLiteral("جستجو");
inline const QString nothing_found = QStringLiteral(" موردي يافت نشد ");
inline const QString delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString deleted = QStringLiteral(" حذف شد ");
// A change saved after another station deleted the shown record.
inline const QString save_as_new_question = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
// A record changed at another station between loading and saving; the
// screen shows the stored record again.
inline const QString& changed_meanwhile = store::texts::changed_meanwhile;
// Typed input would be dropped (another record, closing, Esc).
inline const QString drop_input_question = QStringLiteral(
    " اطلاعات وارد شده ذخيره نشده است . آيا از ثبت آن صرفنظر ميكنيد ..... ادامه ");
// Questions and messages of two parts are joined by two line breaks.
inline QString two_part(const QString& a, const QString& b) { return a + QStringLiteral("\n\n") + b; }
} // namespace texts

} // namespace kavon::record
