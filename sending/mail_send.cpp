#include "sending/mail_send.h"

#include <QFileInfo>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/logged_write.h"
#include "sending/mail_log.h"

namespace kavon::mail {

namespace {

QString joined(const std::vector<mailbox>& boxes)
{
    QStringList out;
    for (const mailbox& m : boxes)
        out << m.address.trimmed();
    return out.join(QLatin1Char(';'));
}

bool every_address_sound(const std::vector<mailbox>& boxes)
{
    for (const mailbox& m : boxes)
        if (breaks_header(m.name) || !plain_address(m.address.trimmed()))
            return false;
    return true;
}

QString server_now(connection& conn)
{
    const QVariant v = conn.scalar(conn.sql().server_now_sql());
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString().left(19);
}

} // namespace

std::optional<refusal> check_account(const mail_account& a)
{
    if (a.address.trimmed().isEmpty())
        return refusal{QStringLiteral(" آدرس ايميل فرستنده وارد نشده است .... ذخيره امكان پذير نيست "),
                       QStringLiteral("mmail_address")};
    if (a.user_name.trimmed().isEmpty())
        return refusal{QStringLiteral(" نام کاربري وارد نشده است .... ذخيره امكان پذير نيست "),
                       QStringLiteral("muser_name")};
    if (a.password.trimmed().isEmpty())
        return refusal{QStringLiteral(" رمز عبور وارد نشده است .... ذخيره امكان پذير نيست "),
                       QStringLiteral("mpass_word")};
    if (a.server.trimmed().isEmpty())
        return refusal{QStringLiteral(" سرورSMTP وارد نشده است .... ذخيره امكان پذير نيست "),
                       QStringLiteral("mmail_server")};
    return std::nullopt;
}

std::optional<refusal> check_send(const mail_request& r, const mail_account& a)
{
    bool any = false;
    for (const mailbox& m : r.list)
        any = any || !m.address.trimmed().isEmpty();
    if (!any)
        return refusal{QStringLiteral(" ليست آدرس ايميل ها خالي ميباشد .... ارسال امكان پذير نيست "), {}};
    if (r.subject.trimmed().isEmpty())
        return refusal{QStringLiteral(" Subject وارد نشده است .... ارسال امكان پذير نيست "), QStringLiteral("msubject")};
    if (!r.body.isEmpty() && r.format == body_format::none)
        return refusal{QStringLiteral(" بايد يکي از موارد Text و يا HTML انتخاب گردد .... ارسال امكان پذير نيست "),
                       QStringLiteral("mtext")};
    if (r.field == address_field::none)
        return refusal{
            QStringLiteral(" بايد يکي از موارد To و يا CC و يا BCC انتخاب گردد .... ارسال امكان پذير نيست "),
            QStringLiteral("msubject")};
    return check_account(a);
}

std::optional<QString> check_before_connecting(const mail_request& r, const mail_account& a)
{
    const addressing to = address_message(r);
    if (breaks_header(r.subject) || breaks_header(a.display_name) || !plain_address(a.address.trimmed())
        || !every_address_sound(to.to) || !every_address_sound(to.cc) || !every_address_sound(to.bcc))
        return failed_notice;
    for (const attachment_slot& slot : r.attachments) {
        if (!slot.picked())
            continue;
        if (breaks_header(slot.name))
            return failed_notice;
        const QFileInfo file(slot.path.trimmed());
        if (slot.path.trimmed().isEmpty() || !file.isFile() || !file.isReadable())
            return attachment_notice;
    }
    return std::nullopt;
}

smtp_target target_of(const mail_account& a)
{
    smtp_target t;
    t.server = a.server.trimmed();
    t.port = a.port.trimmed();
    t.require_tls = a.ssl;
    t.user_name = a.user_name.trimmed();
    t.password = a.password.trimmed();
    return t;
}

send_result send_mail(const store::login& who, const mail_account& account, const mail_request& request,
                      const std::optional<smtp_target>& target)
{
    send_result result;
    if (const auto fault = check_before_connecting(request, account)) {
        result.notice = *fault;
        return result;
    }
    const addressing a = address_message(request);
    built_message message = build_message(account, request, a);

    mail_log_row row;
    row.recipients = joined(a.to);
    row.copy_recipients = joined(a.cc);
    row.blind_copy_recipients = joined(a.bcc);
    row.subject = request.subject.trimmed();
    row.body = html_body(request.body, request.format);
    row.body_format = QStringLiteral("HTML");
    QStringList files;
    for (const attachment_slot& slot : request.attachments)
        if (slot.picked())
            files << slot.path.trimmed();
    row.file_attachments = files.join(QLatin1Char(';'));
    row.send_request_date = server_now(who.db());

    const smtp_outcome out = smtp_send(target ? *target : target_of(account), message);
    result.sent = out.sent;
    result.detail = out.detail;
    result.notice = out.sent ? sent_notice : failed_notice;

    row.sent_status = out.sent ? QStringLiteral("sent") : QStringLiteral("failed");
    store::logged_write(who, QString(), [&](connection& conn) {
        row.sent_date = server_now(conn);
        write_mail_log_row(conn, who.company, row);
    });
    return result;
}

} // namespace kavon::mail
