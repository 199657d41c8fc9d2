/*
 * Answers each send request with a refusal text and leaves the database untouched.
 */
#include "secretariat/referral/document_send.h"

namespace kavon::secretariat {

send_outcome send_document(connection&, const referral_actor&, const send_request&)
{
    send_outcome out;
    out.refusal = QStringLiteral("not built yet");
    return out;
}

} // namespace kavon::secretariat
