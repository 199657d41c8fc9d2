#pragma once
#include <QString>
#include <array>

#include "database/store/save_outcome.h"
#include "sending/mail_message.h"

namespace kavon::store {
struct login;
}

namespace kavon::mail {

// The sender's account and standard message as the settings tab holds
// them; the password open (it is sealed only where it is stored).
struct mail_settings {
    mail_account account;
    std::array<QString, 3> attach;   // the three attachment paths
    QString subject;
    QString body;
};

struct loaded_mail_settings {
    mail_settings values;
    bool personal = false;       // the user's own settings replaced the company's
    // Set when a stored password does not open with this station's key (the
    // box then stays empty): the text to show.
    QString password_failure;
};

// The company's settings (`mail_setup`, its row made when missing), replaced
// whole by the user's own (the mail columns of the user's first `carbar`
// row) when the user's display name is not empty.
loaded_mail_settings load_mail_settings(const store::login& who);

// The company's row, and every row of the user: the twelve values trimmed,
// the password sealed with the installation key.
store::save_outcome save_company_mail_settings(const store::login& who, const mail_settings& s);
void save_user_mail_settings(const store::login& who, const mail_settings& s);
// Empties the user's mail columns (the SSL tick 0); the company's settings
// apply from the next opening.
void clear_user_mail_settings(const store::login& who);

inline const QString saved_notice = QStringLiteral(" ذخيره انجام گرديد ");
inline const QString cleared_notice = QStringLiteral(" حذف انجام گرديد ");

} // namespace kavon::mail
