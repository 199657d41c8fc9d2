/*
 * Writes, lists and deletes the rows of one company in the mail log table. All three statements
 * carry the company number, which keeps companies apart in the shared table. Inserting and listing
 * use the connection they are given, while purging goes through `logged_write`.
 */
#include "sending/mail_log.h"

#include <QDateTime>
#include <QVariant>

#include "database/connection.h"
#include "database/store/logged_write.h"

namespace kavon::mail {

namespace {

// A stamp may arrive as a date-time or as text. The 19 characters kept are the length of
// "yyyy-MM-dd HH:mm:ss", so "2024-05-01 10:20:30.123" loses its fraction.
QString stamp_text(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString().left(19);
}

} // namespace

void write_mail_log_row(connection& conn, short company, const mail_log_row& r)
{
    // Values are bound by position: eleven columns, marks and values in one order, with the
    // company last.
    conn.exec(QStringLiteral("INSERT INTO mail_carbar_control (recipients, copy_recipients, blind_copy_recipients, "
                             "subject, body, body_format, file_attachments, send_request_date, sent_date, "
                             "sent_status, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {r.recipients, r.copy_recipients, r.blind_copy_recipients, r.subject, r.body, r.body_format,
               r.file_attachments, r.send_request_date, r.sent_date, r.sent_status, company});
}

std::vector<mail_log_row> list_mail_log(connection& conn, short company, mail_log_view view)
{
    std::vector<mail_log_row> out;
    // Answered without a query.
    if (view == mail_log_view::outbox)
        return out;
    // These words have to equal the stored `sent_status`; a row with another status appears in
    // neither view.
    const QString status = view == mail_log_view::sent ? QStringLiteral("sent") : QStringLiteral("failed");
    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT recipients, copy_recipients, blind_copy_recipients, subject, body, body_format, "
                            "file_attachments, send_request_date, sent_date, sent_status FROM mail_carbar_control "
                            "WHERE company = ? AND sent_status = ? ORDER BY send_request_date DESC"),
             {company, status})) {
        // The indexes follow the order of the SELECT list, so a column inserted there shifts all
        // those after it.
        mail_log_row row;
        row.recipients = r[0].toString();
        row.copy_recipients = r[1].toString();
        row.blind_copy_recipients = r[2].toString();
        row.subject = r[3].toString();
        row.body = r[4].toString();
        row.body_format = r[5].toString();
        row.file_attachments = r[6].toString();
        row.send_request_date = stamp_text(r[7]);
        row.sent_date = stamp_text(r[8]);
        row.sent_status = r[9].toString();
        out.push_back(row);
    }
    return out;
}

int purge_mail_log(const store::login& who)
{
    // The count of deleted rows is passed out as the result of the lambda.
    return store::logged_write<int>(who, QString(), [&](connection& conn) {
        return conn.exec(QStringLiteral("DELETE FROM mail_carbar_control WHERE company = ?"), {who.company})
            .numRowsAffected();
    });
}

} // namespace kavon::mail
