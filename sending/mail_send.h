#pragma once
#include <QString>
#include <optional>

#include "sending/mail_message.h"
#include "sending/mail_smtp.h"

namespace kavon::store {
struct login;
}

namespace kavon::mail {

// What the send says.
inline const QString sent_notice = QStringLiteral(" ارسال گرديد ");
inline const QString failed_notice = QStringLiteral(" اشکالي در ارسال ايميل وجود دارد ");
inline const QString attachment_notice = QStringLiteral(" اشکالي در كپي به سرور وجود دارد ");
inline const QString confirm_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");

// A send (or a settings save) refused before anything happens: the message
// and the box that takes the focus (empty: none).
struct refusal {
    QString message;
    QString focus;
};

// The checks of the send, in their order: the list, the subject, the body
// format, the address field, then the four account values (shared with the
// settings saves, which use only those four).
std::optional<refusal> check_send(const mail_request& request, const mail_account& account);
std::optional<refusal> check_account(const mail_account& account);

// The faults found before connecting, as the notice to show: a line break
// in the subject, a name or an address, or an address that is none
// (failed_notice); a picked attachment that cannot be read
// (attachment_notice).
std::optional<QString> check_before_connecting(const mail_request& request, const mail_account& account);

// The transport's settings from the account (the SSL tick requires TLS).
smtp_target target_of(const mail_account& account);

struct send_result {
    bool sent = false;
    QString notice;      // sent_notice, failed_notice or attachment_notice
    QString detail;      // the transport's reason, for the error report
};

// Sends one message to the list and writes one row of the company's mail
// log ('sent' or 'failed') with the request and send times of the server.
// A fault found before connecting sends nothing and writes no row.
send_result send_mail(const store::login& who, const mail_account& account, const mail_request& request,
                      const std::optional<smtp_target>& target = std::nullopt);

} // namespace kavon::mail
