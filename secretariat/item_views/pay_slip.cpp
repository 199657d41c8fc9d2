#include "secretariat/item_views/pay_slip.h"

#include "database/db_error.h"
#include "database/store/attachment_store.h"
#include "documents/cartable/captured_item.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {
const document_kind& pay_slip_kind()
{
    return document_kinds::registry().kind(QStringLiteral("pay_slip"));
}
} // namespace

pay_slip read_pay_slip(connection& conn, short company, const captured_item& item)
{
    const int code = pay_slip_kind().code_in(QStringLiteral("data_public")).toInt();
    pay_slip slip;
    std::optional<QByteArray> bytes;
    try {
        if (code != 0)
            bytes = store::file_store(conn, {company, code, item.sanad}).data(item.radif);
    } catch (const db_error&) {
        slip.notice = pay_slip_texts::cannot_show;
        return slip;
    }
    if (!bytes || bytes->isEmpty())
        slip.notice = pay_slip_texts::nothing_stored;
    else
        slip.bytes = std::move(*bytes);
    return slip;
}

answer_request pay_slip_confirmation(const captured_item& item, const QString& answer)
{
    answer_request request;
    request.serial = item.serial;
    request.answer = answer.trimmed();
    request.reply = false;
    return request;
}

bool pay_slip_confirmable(const captured_item& item)
{
    return item.tab == 0;
}

QString pay_slip_refusal(const QString& answer)
{
    // A blank answer would be stored empty and leave the slip unseen.
    return answer.trimmed().isEmpty() ? referral_service::blank_refusal(&pay_slip_kind(), QString()) : QString();
}

} // namespace kavon::secretariat
