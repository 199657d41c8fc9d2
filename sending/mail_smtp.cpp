#include "sending/mail_smtp.h"

#include <curl/curl.h>
#include <mutex>

namespace kavon::mail {

namespace {

void global_init()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t read_message(char* buffer, size_t size, size_t count, void* user)
{
    auto* stream = static_cast<message_stream*>(user);
    const qint64 n = stream->read(buffer, qint64(size * count));
    if (n < 0)
        return CURL_READFUNC_ABORT;
    return size_t(n);
}

QByteArray angle(const QString& address)
{
    return '<' + address.trimmed().toUtf8() + '>';
}

struct easy_handle {
    CURL* h = curl_easy_init();
    curl_slist* rcpt = nullptr;
    ~easy_handle()
    {
        curl_slist_free_all(rcpt);
        if (h)
            curl_easy_cleanup(h);
    }
};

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

smtp_outcome smtp_send(const smtp_target& target, const QString& from, const QStringList& recipients,
                       message_stream& message)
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
    const QByteArray sender = angle(from);
    const QByteArray user = target.user_name.trimmed().toUtf8();
    QByteArray password = target.password.toUtf8();
    for (const QString& r : recipients)
        e.rcpt = curl_slist_append(e.rcpt, angle(r).constData());

    curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(e.h, CURLOPT_URL, url.constData());
    curl_easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e.h, CURLOPT_USE_SSL, long(target.require_tls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(e.h, CURLOPT_CONNECTTIMEOUT, long(target.connect_timeout_seconds));
    curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_TIME, long(target.stall_timeout_seconds));
    if (!user.isEmpty()) {
        curl_easy_setopt(e.h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(e.h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(e.h, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(e.h, CURLOPT_MAIL_RCPT, e.rcpt);
    curl_easy_setopt(e.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e.h, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024L);
    curl_easy_setopt(e.h, CURLOPT_READFUNCTION, read_message);
    curl_easy_setopt(e.h, CURLOPT_READDATA, &message);

    const CURLcode rc = curl_easy_perform(e.h);
    password.fill('\0');
    long code = 0;
    curl_easy_getinfo(e.h, CURLINFO_RESPONSE_CODE, &code);
    out.reply_code = code;
    out.sent = rc == CURLE_OK;
    if (!out.sent) {
        out.detail = QString::fromUtf8(error[0] ? error : curl_easy_strerror(rc));
        if (!message.error().isEmpty())
            out.detail += QStringLiteral(" (") + message.error() + QLatin1Char(')');
        if (!target.password.isEmpty())
            out.detail.replace(target.password, QStringLiteral("***"));
    }
    return out;
}

} // namespace kavon::mail
