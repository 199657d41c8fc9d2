#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "database/store/register_store.h"
#include "database/store/save_outcome.h"

namespace kavon::assets {

// Fixed texts of the stocktake.
namespace stocktake_texts {
inline const QString form = QStringLiteral("amval_gardan_input_barcode");
inline const QString not_announced = QStringLiteral(" براي ورود به فرم اموال گرداني بايد اعلام اموال گرداني صورت گيرد ")
                                   + QStringLiteral("\r\r") + QStringLiteral(" به فرم تنظيمات سيستم اموال مراجعه نماييد ");
inline const QString clear_question = QStringLiteral(" اطلاعات روي صفحه پاك گردد ..... ادامه ");
inline const QString no_path = QStringLiteral(" مسير بطور صحيح  مشخص نشده است .....  ");
inline const QString delete_question = QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ");
inline const QString save_question = QStringLiteral(" توجه داشته باشيد فقط براي اموالي كه داراي نام هستند شمارش ثبت ميگردد ")
                                   + QStringLiteral("\r\r") + QStringLiteral(" ادامه ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
} // namespace stocktake_texts

// The items of a label file: UTF-8 (with or without its byte-order mark),
// else the Windows Arabic code page. An item ends at a comma or at the end
// of a line; double quotes around an item are dropped and a comma inside
// them belongs to the item; an empty line gives an empty item; each item is
// trimmed and kept as its exact text (leading zeros stay).
QStringList label_file_items(const QByteArray& bytes);

// One counted label as the list shows it: the name of the one card holding
// the label, or none when no card or more than one holds it.
struct counted_label {
    QString label;
    QString name;
    bool found = false;
};

// Looks the labels up among the company's cards, in their order.
std::vector<counted_label> look_up_labels(const store::login& who, const QStringList& labels);

// Whether the company announced its stocktake (a setting other than 0; no
// settings row reads as not announced, and none is made).
bool stocktake_announced(const store::login& who);

// The company's stored count in `radif` order, each label looked up.
std::vector<counted_label> stored_count(const store::login& who);

// Replaces the company's count by the labels of the list, in one
// transaction: a label is stored, numbered by its place in the list (from
// 1, a skipped row leaving a gap), when exactly one card holds it at that
// moment.
store::save_outcome save_count(const store::login& who, const QStringList& labels);

} // namespace kavon::assets
