#pragma once
#include <QByteArray>
#include <QString>

#include "documents/referral/referral_service.h"

namespace kavon {
class connection;
}

namespace kavon::documents {
struct captured_item;
} // namespace kavon::documents

namespace kavon::secretariat {

// Texts of the pay slip view.
namespace pay_slip_texts {
inline const QString caption = QStringLiteral("جزئيات فايل فيش حقوق & اتوماسيون اداري");
inline const QString seen = QStringLiteral("رويت شد");
inline const QString sure = QStringLiteral("آيا شما مطمئن هستيد ؟ ");
// No slip stored for the item, or one without bytes.
inline const QString nothing_stored = QStringLiteral(" اطلاعاتي در بانك اطلاعاتي ذخيره نگرديده است ");
// Bytes that are no picture, or a slip that could not be read.
inline const QString cannot_show = QStringLiteral(" امكان نمايش تصوير وجود ندارد ");
} // namespace pay_slip_texts

// The slip of a pay-slip item: its stored bytes (a TIFF, or any picture the
// program reads), or the notice that stands in for it.
struct pay_slip {
    QByteArray bytes;
    QString notice;   // empty when there are bytes
};

// Reads the slip of the item (the pay slip kind's `data_public` row under
// the item's document and line), held in memory: nothing goes to disk.
pay_slip read_pay_slip(connection& conn, short company, const documents::captured_item& item);

// The confirmation of a pay slip: the item's answer with no reply message.
documents::answer_request pay_slip_confirmation(const documents::captured_item& item, const QString& answer);

// A pay slip is confirmed only from the received list.
bool pay_slip_confirmable(const documents::captured_item& item);
// Why the answer may not be stored: a blank one (nothing seen), in the
// kind's own words; empty when it may.
QString pay_slip_refusal(const QString& answer);

} // namespace kavon::secretariat
