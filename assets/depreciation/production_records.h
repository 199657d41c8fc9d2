#pragma once
// The production records `amval_machine`: one record per asset with the
// quantity produced in each calendar month, numbered 1..n within the
// company without gaps (the number given at save under the register's
// lock, the gap closed at delete in the same transaction).
#include <QString>
#include <memory>

#include "database/store/register_store.h"

namespace kavon::assets {

namespace production_texts {
inline const QString label_missing = QString::fromUtf8(" پلاك اموال وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString label_unknown = QString::fromUtf8(" پلاك اموال تعريف نشده است .... ثبت امكان پذير نيست ");
inline const QString not_production =
    QString::fromUtf8(" روش محاسبه استهلاك اموال بايد بصورت توليد تعريف شده باشد .... ثبت امكان پذير نيست ");
inline const QString log_save = QString::fromUtf8(" اموال ثبت توليدات به شماره ");
inline const QString log_remove = QString::fromUtf8(" اموال ثبت حد توليد به شماره ");
inline const QString delete_question = QString::fromUtf8(" سند بطور كامل حذف ميگردد ..... ادامه");
} // namespace production_texts

std::shared_ptr<const store::register_decl> production_register();

// The name and method of the card of `label` (empty when there is none).
struct card_name_method {
    QString name;
    QString ravash;
};
card_name_method card_of(connection& conn, short company, const QString& label);

} // namespace kavon::assets
