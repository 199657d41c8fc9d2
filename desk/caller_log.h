#pragma once
#include <QString>

#include "database/store/register_store.h"
#include "database/store/save_outcome.h"

class QWidget;

namespace kavon {
struct report_context;
namespace kit {
struct book_decl;
class book_screen;
} // namespace kit
} // namespace kavon

namespace kavon::desk {

namespace caller_texts {
inline const QString no_number = QStringLiteral(" در رديف انتخاب شده شماره تلفن وجود ندارد ");
inline const QString belongs_to = QStringLiteral(" شماره تلفن انتخاب شده متعلق به ");
inline const QString belongs_tail = QStringLiteral(" ميباشد امکان کپي شماره تلفن براي شخص ديگري وجود ندارد ");
inline const QString no_card_right = QStringLiteral(" دسترسي به فرم اشخاص نداريد ");
inline const QString not_picked = QStringLiteral(" پارامتر وارد شده صحيح نميباشد ");
inline const QString duplicate = QStringLiteral("تکراري ميباشد ذخيره نشد ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString add_button = QStringLiteral("ذخيره شماره تلفن بر روي اطلاعات اشخاص");
// The question before a number is added to a person.
QString add_question(const QString& tel, const QString& person_name);
} // namespace caller_texts

// Why the number of a listed call cannot be given to a person here: none,
// or one that already names a person; empty when it can.
QString caller_number_refusal(const QString& tel, const QString& person_name);

// Adds `tel` (trimmed) to the phones of the person `person` in the login's
// company, numbered after the person's largest `radif`: one transaction
// under the lock of that person's phones, so two stations adding at once
// give one row. Refused without both person-card rights, for a person the
// register does not hold, for an empty number, and for a number the person
// has already.
store::save_outcome add_caller_number(const store::login& who, const QString& person, const QString& tel);

// The caller-ID log `monshi_caller_id`: the company's calls newest first,
// each with its length in minutes and seconds and the caller's name from
// the persons' phones; printed as `monshi_caller_id_rep`.
const kit::book_decl& caller_log();

QWidget* show_caller_log_print(const kit::book_screen& screen, const report_context& context);

void register_caller_log();

} // namespace kavon::desk
