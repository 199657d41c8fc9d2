#include "sending/mail_smtp.h"

#include <QFile>
#include "sending/curl_calls.h"
#include <mutex>

namespace kavon::mail {

namespace {

void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl::curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray angle(const QString& address)
{
    return '<' + address.trimmed().toUtf8() + '>';
}

struct easy_handle {
    CURL* h = curl::curl_easy_init();
    curl_slist* rcpt = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    ~easy_handle()
    {
        curl::curl_mime_free(mime);
        curl::curl_slist_free_all(headers);
        curl::curl_slist_free_all(rcpt);
        if (h)
            curl::curl_easy_cleanup(h);
    }
};

// The message's MIME body: the HTML text, then each file, base64 coded.
// False when libcurl cannot take a part.
bool put_parts(easy_handle& e, const built_message& message)
{
    e.mime = curl::curl_mime_init(e.h);
    curl_mimepart* body = curl::curl_mime_addpart(e.mime);
    if (!body || curl::curl_mime_data(body, message.html.constData(), size_t(message.html.size())) != CURLE_OK ||
        curl::curl_mime_type(body, "text/html; charset=UTF-8") != CURLE_OK || curl::curl_mime_encoder(body, "base64") != CURLE_OK)
        return false;
    for (const attached_file& f : message.files) {
        curl_mimepart* part = curl::curl_mime_addpart(e.mime);
        curl_slist* disposition = part ? curl::curl_slist_append(nullptr, f.disposition.constData()) : nullptr;
        // The file's own name goes in the disposition made for it, not the
        // one libcurl would make from its path.
        if (!disposition || curl::curl_mime_filedata(part, QFile::encodeName(f.path).constData()) != CURLE_OK ||
            curl::curl_mime_filename(part, nullptr) != CURLE_OK ||
            curl::curl_mime_type(part, f.content_type.constData()) != CURLE_OK ||
            curl::curl_mime_encoder(part, "base64") != CURLE_OK || curl::curl_mime_headers(part, disposition, 1) != CURLE_OK) {
            curl::curl_slist_free_all(disposition);
            return false;
        }
    }
    return true;
}

} // namespace

QString smtp_url(const smtp_target& target)
{
    QString host = target.server.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QString port = target.port.trimmed();
    if (port.isEmpty())
        port = target.require_tls ? QStringLiteral("465") : QStringLiteral("25");
    // Port 465 speaks TLS from the first byte.
    const bool implicit_tls = port == QLatin1String("465");
    return (implicit_tls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + host + QLatin1Char(':') + port;
}

smtp_outcome smtp_send(const smtp_target& target, const built_message& message)
{
    global_init();
    smtp_outcome out;
    easy_handle e;
    if (!e.h) {
        out.detail = QStringLiteral("curl_easy_init failed");
        return out;
    }
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray url = smtp_url(target).toUtf8();
    const QByteArray sender = angle(message.from);
    const QByteArray user = target.user_name.trimmed().toUtf8();
    QByteArray password = target.password.toUtf8();
    for (const QString& r : message.recipients)
        e.rcpt = curl::curl_slist_append(e.rcpt, angle(r).constData());
    for (const QByteArray& h : message.headers)
        e.headers = curl::curl_slist_append(e.headers, h.constData());
    if (!put_parts(e, message)) {
        out.detail = QStringLiteral("the message cannot be put together");
        return out;
    }

    curl::curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, error);
    curl::curl_easy_setopt(e.h, CURLOPT_URL, url.constData());
    curl::curl_easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl::curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
    curl::curl_easy_setopt(e.h, CURLOPT_USE_SSL, long(target.require_tls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl::curl_easy_setopt(e.h, CURLOPT_CONNECTTIMEOUT, long(target.connect_timeout_seconds));
    curl::curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl::curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_TIME, long(target.stall_timeout_seconds));
    if (!user.isEmpty()) {
        curl::curl_easy_setopt(e.h, CURLOPT_USERNAME, user.constData());
        curl::curl_easy_setopt(e.h, CURLOPT_PASSWORD, password.constData());
    }
    curl::curl_easy_setopt(e.h, CURLOPT_MAIL_FROM, sender.constData());
    curl::curl_easy_setopt(e.h, CURLOPT_MAIL_RCPT, e.rcpt);
    curl::curl_easy_setopt(e.h, CURLOPT_HTTPHEADER, e.headers);
    curl::curl_easy_setopt(e.h, CURLOPT_MIMEPOST, e.mime);
    curl::curl_easy_setopt(e.h, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024L);

    const CURLcode rc = curl::curl_easy_perform(e.h);
    password.fill('\0');
    long code = 0;
    curl::curl_easy_getinfo(e.h, CURLINFO_RESPONSE_CODE, &code);
    out.reply_code = code;
    out.sent = rc == CURLE_OK;
    if (!out.sent) {
        out.detail = QString::fromUtf8(error[0] ? error : curl::curl_easy_strerror(rc));
        if (!target.password.isEmpty())
            out.detail.replace(target.password, QStringLiteral("***"));
    }
    return out;
}

} // namespace kavon::mail
