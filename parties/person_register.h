#pragma once
#include <QString>
#include <memory>
#include <optional>

#include "database/store/register_store.h"
#include "parties/person_kind.h"

namespace kavon {
class connection;
}

namespace kavon::parties {

namespace person_texts {
inline const QString code_missing = QStringLiteral(" كد شخص وارد نشده است .");
// A natural person's title is any text of at most 10 characters.
inline const QString title_too_long = QStringLiteral(" خطا طول عنوان نبايد از 10 کارکتر بيشتر باشد.. ");
inline constexpr int title_longest = 10;
inline const QString natural_name_missing = QStringLiteral(" نام و  يا فاميلي شخص بايد وارد شود .");
inline const QString legal_name_missing = QStringLiteral(" نام شخص وارد نشده است .");
inline const QString code_taken = QStringLiteral(" كد شخص قبلا ثبت شده است \r\r كد شخص يک شماره اضافه ميگردد ");
inline const QString code_full = QStringLiteral(" امكان اضافه نمودن كد شخص يک شماره وجود ندارد ");
inline const QString name_taken = QStringLiteral(" نام شخص قبلا ثبت شده است \r\r لطفا تصحيح بفرماييد ");
inline const QString mobile_taken =
    QStringLiteral(" شماره موبايل قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد");
inline const QString national_taken =
    QStringLiteral(" شماره کد ملي قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد");
inline const QString economy_taken =
    QStringLiteral(" شماره کد اقتصادي قبلا ثبت شده است امکان ثبت براي شخصي ديگري و جود ندارد");
inline const QString taken_tail = QStringLiteral("\r\r لطفا تصحيح بفرماييد ");
inline const QString width_wrong =
    QStringLiteral(" طول شماره سريال با طول مشخص شده در تنظيمات برابر نيست \r\r لطفا تصحيح بفرماييد ");
inline const QString natural_in_use =
    QStringLiteral(" كد اشخاص داراي سابقه ثبت ميباشد امكان تغيير كد شخص , نام و فاميلي وجود ندارد. ");
inline const QString legal_in_use =
    QStringLiteral(" كد شخص داراي سابقه ثبت ميباشد امكان تغيير كد شخص و نام  وجود ندارد. ");
inline const QString in_use_tail =
    QStringLiteral("\r\r در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
inline const QString code_not_found = QStringLiteral(" اين شماره سريال وجود ندارد ");
// The attached files are kept under the code read as a whole number.
inline const QString files_need_number =
    QStringLiteral(" كد اين شخص عدد نيست ، فايل ضميمه فقط براي شخصي با كد عددي ذخيره ميگردد ");
} // namespace person_texts

// The names a person's side lines travel under (in a field row: a list of
// column maps each).
namespace person_lines {
inline const QString phones = QStringLiteral("phones");          // file_person_tel: tel, mahal
inline const QString members = QStringLiteral("members");        // file_person_member (legal persons)
inline const QString indices = QStringLiteral("indices");        // file_shakhes: shakhes, description
inline const QString goods = QStringLiteral("goods");            // file_person_part: part, fee, attach
inline const QString signatures = QStringLiteral("signatures");  // pictures: radif 1 and 2, picture
} // namespace person_lines

// A person code read as a number (the key of the picture, file and history
// stores): 00012 is 12; a code that is no number is 0.
qint64 code_number(const QString& code);

// A typed amount in whole units: separators dropped, Persian digits read,
// a fraction rounded half to even; empty or unreadable text is 0.
qint64 whole_amount(const QString& text);
// The same, nullopt for a text that is no amount (beyond 64 bits, two
// signs or points); a text without digits is 0.
std::optional<qint64> read_whole_amount(const QString& text);

// The code a new person is offered: the company's largest code (both kinds)
// plus one, zero-padded to the company's code width.
QString next_person_code(connection& conn, short company);

// The person register of one kind, declared once: `file_person` rows of the
// kind in the company keyed by their code, with phones, staff (legal
// persons), indices, goods and the two signature samples written with the
// row; the code padded to the company's width and unique over both kinds;
// the name, mobile, national and economic codes unique as the kind asks;
// the use check with its keep-code question; the pages, files and history
// that follow a code change and go with a delete.
std::shared_ptr<const store::register_decl> person_register(person_kind kind);

} // namespace kavon::parties
