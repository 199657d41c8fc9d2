#pragma once
#include <QString>
#include <vector>

namespace kavon {
class connection;
}
namespace kavon::store {
struct login;
}

namespace kavon::mail {

// One row of the company's mail log `mail_carbar_control`: one per message
// sent from this company, written by the send itself.
struct mail_log_row {
    QString recipients, copy_recipients, blind_copy_recipients;
    QString subject, body, body_format, file_attachments;
    QString send_request_date, sent_date;   // "yyyy-MM-dd HH:mm:ss" of the server
    QString sent_status;                    // "sent" or "failed"
};

// What the log tab shows. The out box lists messages queued and not yet
// handed over; a send hands its message to the mail server before it
// returns, so nothing ever waits there and the out box is always empty.
enum class mail_log_view { outbox, sent, unsent };

// Writes one row for the login's company, within the caller's transaction.
void write_mail_log_row(connection& conn, short company, const mail_log_row& row);

// The company's rows of the view, the latest request first.
std::vector<mail_log_row> list_mail_log(connection& conn, short company, mail_log_view view);

// Deletes the login's company's rows (other companies keep theirs) in one
// transaction; the number of rows deleted.
int purge_mail_log(const store::login& who);

inline const QString purge_question = QStringLiteral(" اسناد بطور كامل حذف ميگردند ..... ادامه");
inline const QString purged_notice = QStringLiteral(" اسناد حذف شدند ");

} // namespace kavon::mail
