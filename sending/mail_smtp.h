#pragma once
#include <QString>
#include <QStringList>

#include "sending/mail_message.h"

namespace kavon::mail {

// Where and how the message is handed over.
struct smtp_target {
    QString server;
    QString port;                  // empty: 465 with TLS, else 25
    // Ticked: the connection must be encrypted (TLS from the start on port
    // 465, else STARTTLS, and a server that offers neither is refused).
    // Unticked: STARTTLS when the server offers it, else in clear.
    bool require_tls = false;
    QString user_name;
    QString password;
    int connect_timeout_seconds = 30;
    // A transfer that moves nothing for this long is given up.
    int stall_timeout_seconds = 60;
};

struct smtp_outcome {
    bool sent = false;
    long reply_code = 0;            // the server's last reply (535, 550, ...)
    QString detail;                 // why it failed, for the error report; never holds the password
};

// The URL the transfer opens ("smtps://host:465", "smtp://host:587").
QString smtp_url(const smtp_target& target);

// One SMTP session: EHLO, TLS as the target asks, AUTH (PLAIN or LOGIN as
// the server offers), MAIL FROM, one RCPT per envelope address, DATA with
// the message put together as MIME by libcurl (the HTML body and each file
// base64 coded, the files read as they go), QUIT. Any refused recipient
// fails the whole message.
smtp_outcome smtp_send(const smtp_target& target, const built_message& message);

} // namespace kavon::mail
