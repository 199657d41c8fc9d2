/*
 * Holds the fixed Persian wording of the letter registers: refusals, questions and notices, plus
 * one status value that travels with the data. The letter screen takes the status from here for
 * the copy lines it hands to the letter store, and shows the archive notices once a mark is
 * written. Several texts are halves that a caller joins around a number, so their outer blanks and
 * carriage returns count. Two names are references to texts defined elsewhere, so a wording
 * changed there changes here too.
 */
#pragma once
#include <QString>

#include "database/store/store_texts.h"

namespace kavon::secretariat::letters {

// The status a copy line's grid holds once the copy was sent.
namespace letter_line_status {
// Data as well as display: letter_form::copy_lines sets it on a grid row that has a stored line
// behind it, and a row only typed so far does not get it. Referral lines use a different word.
inline const QString sent_copy = QStringLiteral("ارسال شده");
} // namespace letter_line_status

// Fixed texts of the letter registers.
namespace letter_texts {
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString deleted = QStringLiteral(" حذف شد ");
// Two numbers identify a letter. This text concerns the register row number, by which the screen
// loads and shows a letter; the next one concerns the letter's own number.
inline const QString no_such_number = QStringLiteral(" اين شماره رديف کاونخانه وجود ندارد ");
inline const QString no_such_letter_number = QStringLiteral(" اين شماره نامه کاونخانه وجود ندارد ");
inline const QString no_mode = QStringLiteral(
    " نوع دفتر مشخص نشده است لطفا به صفحه تنظيمات رفته و نوع دفتر را مشخص نماييد .... ثبت امكان پذير نيست ");
// Warns that deleting lowers the serial number by one, so other users must have left the document
// screen first.
inline const QString delete_warning = QStringLiteral(
    " توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف كليه كاربران از صفحه سند خارج شده باشند ");
inline const QString delete_tail = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
inline const QString referred_no_delete = QStringLiteral(" نامه داراي ارجاع ميباشد .... حذف امكان پذير نيست ");
// Says "document" where the internal form below says "letter"; merging the two would change what
// one screen shows.
inline const QString copied_no_delete_out = QStringLiteral(" سند داراي رونوشت ميباشد .... حذف امكان پذير نيست ");
inline const QString copied_no_delete_int = QStringLiteral(" نامه داراي رونوشت ميباشد .... حذف امكان پذير نيست ");
inline const QString final_no_delete = QStringLiteral(" نامه قطعي شده ميباشد .... حذف امكان پذير نيست ");
// The plain secretariat's delete: a final letter, a letter another module
// quotes (after the use check's own message).
inline const QString final_no_delete_secretariat = QStringLiteral(" سند قطعي شده ميباشد .... حذف امكان پذير نيست ");
// Gives no reason itself, so it makes sense only after the message that names the use.
inline const QString quoted_no_delete = QStringLiteral(" امكان حذف نامه وجود ندارد .....");
// Asked when a stored letter that another module quotes is saved again
// (after the use check's own message): its register number and date and
// its letter number and date stay as stored.
inline const QString quoted_keeps_numbers =
    QStringLiteral(" شماره رديف انديکاتور داراي سابقه  ثبت ميباشد امكان تغيير شماره و تاريخ نامه و تاريخ ثبت  وجود ندارد. ");
// Confirming means the remaining details are saved while the numbers and dates named in the first
// half stay untouched.
inline const QString quoted_keeps_numbers_tail =
    QStringLiteral(" در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
// Both place and date are required; the archive mark's write passes the two boxes to the store
// along with the new state.
inline const QString archive_needs_place =
    QStringLiteral("براي بايگاني نمودن نامه ... بايد محل بايگاني و  تاريخ بايگاني وارد گردد ");
// The mark's new state chooses between this notice and the next, after the write.
inline const QString archived_notice = QStringLiteral(" وضعيت بايگاني نمودن ذخيره گرديد ");
inline const QString unarchived_notice = QStringLiteral(" وضعيت عدم بايگاني ذخيره گرديد ");
inline const QString no_right = QStringLiteral(" شما مجوز اين عمل را نداريد ");
// Checks before save; CR is one carriage return. Where the outgoing
// screen words a text differently, its form is the `_out` one.
inline const QString final_save = QStringLiteral(" نامه قطعي شده ميباشد \r\r ثبت امكان پذير نيست ");
inline const QString final_save_out = QStringLiteral(" نامه قطعي شده ميباشد .... ثبت امكان پذير نيست ");
inline const QString no_daftar_date_in = QStringLiteral(" تاريخ ثبت وارد نشده است \r\r  ثبت امكان پذير نيست");
// Differs from the incoming text only in blanks: one after the carriage returns instead of two,
// and one at the end.
inline const QString no_daftar_date_int = QStringLiteral(" تاريخ ثبت وارد نشده است \r\r ثبت امكان پذير نيست ");
inline const QString no_daftar_date_out = QStringLiteral(" تاريخ ثبت وارد نشده است ....  ثبت امكان پذير نيست");
inline const QString no_nameh_date = QStringLiteral(" تاريخ نامه وارد نشده است \r\r ثبت امكان پذير نيست");
inline const QString no_nameh_date_out = QStringLiteral(" تاريخ نامه وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString no_nameh_num = QStringLiteral(" شماره نامه وارد نشده است \r\r ثبت امكان پذير نيست");
inline const QString no_nameh_num_out = QStringLiteral(" شماره نامه وارد نشده است .... ثبت امكان پذير نيست ");
// Either the sender or the sending unit is enough; the refusal is for a letter with neither.
inline const QString no_sender = QStringLiteral(" فرستنده و يا واحد فرستنده بايد مشخص گردد \r\r ثبت امكان پذير نيست");
inline const QString no_recipient = QStringLiteral(" ثبت امكان پذير نيست \r\r گيرنده و يا واحد گيرنده بايد مشخص گردد ");
inline const QString no_subject = QStringLiteral(" موضوع نامه وارد نشده است \r\r ثبت امكان پذير نيست");
inline const QString no_subject_out = QStringLiteral(" موضوع نامه وارد نشده است ....  ثبت امكان پذير نيست");
// Unlike its neighbours, this wording does not say that saving is impossible.
inline const QString no_contract = QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ");
inline const QString archive_incomplete =
    QStringLiteral(" نامه بايگاني شده \r\r بايد محل بايگاني و  تاريخ بايگاني وارد گردد ");
inline const QString archive_incomplete_out =
    QStringLiteral(" نامه بايگاني شده ... بايد محل بايگاني و  تاريخ بايگاني وارد گردد ");
// question: head + register number of the letter holding it + tail
inline const QString nameh_num_used_head = QStringLiteral(" شماره نامه قبلا ثبت شده است شماره رديف ");
// The head ends and this tail begins with a blank, so register number 125 goes between them
// without added spacing. A repeated letter number is a question the user may accept.
inline const QString nameh_num_used_tail = QStringLiteral(" ادامه ثبت صورت پذيرد ...");
inline const QString no_daftar_num = QStringLiteral(" شماره رديف دفتر وارد نشده است \r\r ثبت امكان پذير نيست");
// Keeps the sequence of finalised letters closed: a new number may not fall between two of them.
inline const QString between_final = QStringLiteral(" بين نامه هاي  قطعي شده نميتوان نامه اي را درج نمود \r\r ثبت امكان پذير نيست");
// head + trimmed letter number of the letter holding it + tail
inline const QString daftar_num_taken_head = QStringLiteral(" شماره رديف دفتر قبلا ثبت شده است شماره نامه ");
// A register number already taken is refused outright, unlike a repeated letter number. This half
// starts with carriage returns, so the trimmed number needs no blank after it.
inline const QString daftar_num_taken_tail = QStringLiteral("\r\r ثبت امكان پذير نيست");
// Referral lines are loaded by register number, so a referred letter has to keep the number its
// lines stand under.
inline const QString referred_renumber = QStringLiteral(" نامه ارجاع داده شده است .... امکان تغيير رديف دفتر وجود ندارد ");
inline const QString copy_answered = QStringLiteral(" به يکي از رونوشتها پاسخ داده شده است .... امکان تصحيح سند وجود ندارد ");
// "خطا در خط " + line number from 1 + CR + text
inline const QString line_error = QStringLiteral("خطا در خط ");
// For this check and the next two, letter_form::copy_lines supplies the stored recipient, action
// and priority beside the typed ones.
inline const QString copy_recipient_changed = QStringLiteral(" براي رديفهايي كه ارسال شده ... امكان تغيير نام گيرنده وجود ندارد ");
inline const QString copy_action_changed = QStringLiteral(" براي رديفهايي كه ارسال شده ... امكان تغيير متن اقدام وجود ندارد ");
inline const QString copy_priority_changed = QStringLiteral(" براي رديفهايي كه ارسال شده ... امكان تغيير الويت ارسال وجود ندارد ");
inline const QString copy_no_recipient = QStringLiteral(" گيرنده مشخص نشده است ");
inline const QString copy_no_action = QStringLiteral(" متن اقدام وارد نشده است ");
// The sent copy line's status, as its grid shows it.
inline const QString& sent_status = letter_line_status::sent_copy;
// outgoing: head + letter number of the letter holding the register number
inline const QString out_number_taken = QStringLiteral(" شماره رديف قبلا ثبت شده ميباشد .... شماره نامه ");
inline const QString vanished_question = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
// Here the outgoing form is the one with carriage returns, the reverse of the save checks above.
inline const QString vanished_question_out = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است \r\r  آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
// Bound by reference, so the wording is kept in one place with the store's texts.
inline const QString& changed_meanwhile = store::texts::changed_meanwhile;
// Dates must follow the order of the letters. Between neighbours of day 8 and day 12, day 10 fits;
// day 7 meets this text and day 13 the next.
inline const QString earlier_date_before = QStringLiteral(" تاريخ نامه قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString later_date_after = QStringLiteral(" تاريخ نامه بعدي كوچكتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
// Concerns the registration date, compared with the last registered letter instead of a neighbour.
inline const QString date_before_last =
    QStringLiteral(" تاريخ ثبت از تاريخ آخرين نامه ثبت شده كوچكتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
// Pages and files.
inline const QString referral_answered_save = QStringLiteral(" به يکي از ارجاعات پاسخ داده شده است .... ذخيره امكان پذير نيست ");
// The wording depends on two things: whether a referral or a copy was answered, and whether a save
// or a delete was asked for.
inline const QString copy_answered_save = QStringLiteral(" به يکي از رونوشتها پاسخ داده شده است .... ذخيره امكان پذير نيست ");
inline const QString referral_answered_delete = QStringLiteral(" به يکي از ارجاعات پاسخ داده شده است .... حذف امكان پذير نيست ");
inline const QString copy_answered_delete = QStringLiteral(" به يکي از رونوشتها پاسخ داده شده است .... حذف امكان پذير نيست ");
// Same words as final_save_out, under a separate name for pages and files.
inline const QString final_attachment_save = QStringLiteral(" نامه قطعي شده ميباشد .... ثبت امكان پذير نيست ");
inline const QString no_scanner = QStringLiteral(" اسكنر قابل دسترس نميباشد ");
// For a scan that could not be made, where the text before it means no scanner could be reached.
inline const QString scan_failed = QStringLiteral(" امكان اسكن وجود ندارد ... لطفا دستگاه اسكنر و تجهيزات را كنترل نماييد ");
inline const QString page_as_new_question =
    QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد ");
inline const QString file_no_description = QStringLiteral(" لطفا توضيحات فايل را وارد نماييد .... ");
// Three path cases have their own texts: none given, one not correctly given, and one that names a
// folder instead of a file.
inline const QString file_no_path = QStringLiteral(" مسير مشخص نشده است ....  ");
inline const QString file_path_wrong = QStringLiteral("  مسير بطور صحيح مشخص نشده است ....  ");
inline const QString file_is_folder = QStringLiteral("  لطفا فايلي را مشخص نماييد ....  ");
inline const QString file_nothing_stored = QStringLiteral(" اطلاعاتي در بانك اطلاعاتي ذخيره نگرديده است ");
inline const QString file_copy_failed = QStringLiteral(" اشکالي در انتخاب محل کپي وجود دارد ");
// Ends with "by the name", so the file name has to be appended.
inline const QString file_copied = QStringLiteral(" ذخيره بر روي كامپيوتر انجام گرديد به نام ");
// Asked before a copy replaces a file of the same name in the folder.
inline const QString file_overwrite_question = QStringLiteral(" فايلي با اين نام در اين محل وجود دارد . آيا جايگزين گردد ..... ادامه");
} // namespace letter_texts

} // namespace kavon::secretariat::letters
