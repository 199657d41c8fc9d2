/*
 * Holds the Persian wording of the item and warehouse registers as inline constants, so the files
 * that include it share one copy of each text. Some are handed to the item declaration as
 * refusals, a question and log prefixes, and one is stored as data by make_item_set.
 */
#pragma once
#include <QString>

// The item and warehouse registers' own texts.
namespace kavon::items::texts {

// This and the next three are the refusals of checked in item_store.cpp, tested in this order: an
// item lacking both code and name is told of the code first.
inline const QString code_missing = QStringLiteral(" كد كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString name_missing = QStringLiteral(" نام كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString unit_missing = QStringLiteral(" واحد كالا وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString factor_too_large = QStringLiteral(" عدد ضريب بيش از اندازه وارد شده است .... ثبت امكان پذير نيست ");
inline const QString code_taken = QStringLiteral(" كد كالا قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString name_taken = QStringLiteral(" نام كالا قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
// Says that a used item keeps its code and name and that confirming saves the other details. It
// has to agree with the columns number and name listed in the usage declaration of item_store.cpp.
inline const QString used_question =
    QStringLiteral(" كد كالا داراي سابقه  ثبت ميباشد امكان تغيير كد كالا ,  نام كالا وجود ندارد. \r"
                   " در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString delete_refused = QStringLiteral("امكان حذف وجود ندارد.....");
inline const QString delete_question = QStringLiteral(" كالا بطور كامل حذف ميگردد ..... ادامه");
// The two log prefixes differ in their kaf, as they always have.
inline const QString log_save = QStringLiteral("تعريف كالا كد ");
// Because of the differing letter, an exact text search of the log for one prefix misses the
// entries written with the other.
inline const QString log_remove = QStringLiteral("تعريف کالا کد ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString deleted = QStringLiteral(" حذف شد ");
inline const QString code_not_built = QStringLiteral(" امكان ايجاد كد كالا وجود ندارد ... كدهاي قبلي نامرتب وارد شده است ");
inline const QString set_question =
    QStringLiteral(" ليست کالاهاي انتخاب شده به عنوان يک مجموعه کالا تعريف ميگردد \r\r ادامه ...... ");
// Written into the name column of each row of a set, so a change here reaches new sets and leaves
// stored ones as they are. Sets share this name and are told apart by their serial.
inline const QString set_name = QStringLiteral("مجموعه کالاي نمونه");
inline const QString no_item_code = QStringLiteral(" اين شماره كالا وجود ندارد ");
inline const QString no_number = QStringLiteral(" اين شماره وجود ندارد ");
inline const QString no_barcode = QStringLiteral(" اين شماره بارکد كالا وجود ندارد ");

// Warehouses.
inline const QString stock_code_missing = QStringLiteral(" كد انبار وارد نشده است . ");
inline const QString stock_name_missing = QStringLiteral(" نام انبار وارد نشده است . ");
inline const QString costing_missing = QStringLiteral(" روش محاسبه بهاي صادره مشخص نشده است . ");
inline const QString stock_name_taken =
    QStringLiteral(" نام انبار قبلا ثبت شده است \r\rامکان ثبت انبار با نامهاي تکراري وجود ندارد");
inline const QString stock_account_needs_detail =
    QStringLiteral(" کد حساب معين بايد تفصيلي پذير باشد \r\r ثبت امکان پذير نميباشد ");
// The warehouse counterpart of used_question: name and code stay fixed, the other details can be
// saved on confirmation.
inline const QString stock_used_question =
    QStringLiteral(" كد انبار داراي سابقه  ثبت ميباشد امكان تغيير نام و كد انبار وجود ندارد. \r\r"
                   " در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد ");
inline const QString stock_code_taken = QStringLiteral("  كد انبار قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
inline const QString stock_delete_refused = QStringLiteral("امكان حذف وجود ندارد");
inline const QString stock_delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
inline const QString stock_log = QStringLiteral("تعريف انبار كد ");

} // namespace kavon::items::texts
