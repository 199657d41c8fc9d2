#pragma once
#include <QString>
#include <memory>

#include "database/store/register_store.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat {

// Texts of the work files.
namespace work_file_texts {
inline const QString code_missing = QStringLiteral(" كد سريال وارد نشده است . ");
inline const QString name_missing = QStringLiteral(" نام وارد نشده است . ");
inline const QString code_taken = QStringLiteral(" كد سريال قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
inline const QString log_text = QStringLiteral(" فرم پرونده كاري به شماره ");
// The secretariat's log rows name the file's code after a shorter text.
inline const QString secretariat_log_text = QStringLiteral(" فرم پرونده كاري ");
} // namespace work_file_texts

// The company's work files (`kavon_file`), one per code: the code is typed
// (digits only, a whole number above 0) and unique within the company; a
// file whose code a letter quotes in `parvandeh` is neither deleted nor
// given another code; a code change moves the file to its new code. Every
// write logs into the action log with the file's code. The two editions
// keep the one register and differ only in the log text.
std::shared_ptr<const store::register_decl>
work_file_register(letters::letter_edition edition = letters::letter_edition::automation);

// The code a new file is offered: the company's largest plus one, 1 when it
// has none.
qint64 proposed_work_file_code(const store::login& who);

} // namespace kavon::secretariat
