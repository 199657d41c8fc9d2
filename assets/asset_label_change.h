#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "database/store/register_store.h"

namespace kavon::kit {
struct settings_page_decl;
}

namespace kavon::assets {

// Fixed texts of the label change.
namespace label_change_texts {
inline const QString form = QStringLiteral("amval_rename_code");
inline const QString no_old = QStringLiteral(" کد قديمي مشخص نشده است ");
inline const QString no_new = QStringLiteral(" کد جديد مشخص نشده است ");
inline const QString old_missing = QStringLiteral(" كد اموال قديمي وجود ندارد ");
inline const QString old_final = QStringLiteral(" كد اموال قديمي قطعي شده ميباشد لطفا از حالت قطعي خارج نماييد ");
inline const QString new_taken = QStringLiteral(" كد اموال جديد وجود دارد ");
inline const QString question =
    QStringLiteral(" اعمال تغييرات غير قابل برگشت ميباشد حتما قبل از تاييد يك نسخه پشتيبان از اطلاعات تهيه نماييد ")
    + QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه");
inline const QString log_text = QStringLiteral(" تغيير كد اموال از ");
inline const QString done = QStringLiteral(" تغيير انجام شد ");
inline const QString caption = QStringLiteral("تغيير كد اموال & اموال");
// The standing note: un-finalise the cards concerned first. (A blank
// before the line break would cost a right-to-left line its first letter.)
inline const QString note = QStringLiteral("توجه داشته باشيد") + QLatin1Char('\n')
                            + QStringLiteral("قبل از انجام تغييرات كليه اسناد مربوطه را غير قطعي نماييد");
inline const QString help_name = QStringLiteral("help");
inline const QString help_text = QStringLiteral("راهنماي نرم افزار");
} // namespace label_change_texts

// Why a label change may not go on, and the box that takes the focus
// (empty: none).
struct label_change_refusal {
    QString message;
    QString focus;
};

// The checks of a change of label, both labels trimmed, in order: an old
// and a new label given, a card of the company with the old one, not
// final, none with the new one.
std::optional<label_change_refusal> label_change_check(connection& conn, short company, const QString& old_label,
                                                       const QString& new_label);

// The change: the checks; `go_on` (the question; none: yes) ; then one
// transaction under the asset-label lock that checks again and moves the
// card and every row of it to the new label, with the asset log's row.
// Returns the refusal (an empty message when `go_on` declined), nullopt
// when done. Throws db_error when a statement fails; nothing is kept then.
std::optional<label_change_refusal> change_label(const store::login& who, const QString& old_label,
                                                 const QString& new_label, const std::function<bool()>& go_on = {});

// The label change screen `amval_rename_code`: the old and the new label,
// `Command1` asks and changes, the boxes keep their texts; opened from the
// asset settings.
kit::settings_page_decl label_change_page();

} // namespace kavon::assets
