#pragma once
// The major-repair documents `amval_tamir`: one repair of one asset,
// numbered 1..n within the company without gaps (the number given at save
// under the register's lock, the gap closed at delete). They change
// nothing on the asset card.
#include <QString>
#include <memory>

#include "database/store/register_store.h"

namespace kavon::assets {

namespace repair_texts {
inline const QString label_missing = QString::fromUtf8(" پلاك اموال وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString shop_missing = QString::fromUtf8(" نام تعميرگاه وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString amount_missing = QString::fromUtf8(" مبلغ تعمير وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString log_text = QString::fromUtf8(" اموال سند تعمير به شماره ");
} // namespace repair_texts

std::shared_ptr<const store::register_decl> repair_register();

// The card of a label as the repair shows it.
struct repaired_card {
    QString part;
    QString name;
    QString unit;
};
repaired_card repaired_card_of(connection& conn, short company, const QString& label);

} // namespace kavon::assets
