#include "sending/plugin/web_posts_qt.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "kit/plugins.h"

namespace kavon::sms {

bool web_posts_qt::this_computer(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

web_answer web_posts_qt::post(const QUrl& url, const QByteArray& body, int timeout_ms)
{
    web_answer answer;
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timed_out = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        reply->abort();
    });
    timer.start(timeout_ms);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    answer.http_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->readAll();
    if (timed_out) {
        answer.http_status = 0;
        answer.reason = QStringLiteral("no answer in time");
    } else if (reply->error() != QNetworkReply::NoError && answer.http_status == 0) {
        answer.reason = reply->errorString();
    } else {
        answer.sent = answer.http_status >= 200 && answer.http_status < 300;
        if (!answer.sent)
            answer.reason = QStringLiteral("http %1").arg(answer.http_status);
    }
    delete reply;
    return answer;
}

// Linked into a test, this code stands in for the plugin.
KAVON_LINKED_PLUGIN_OBJECT(web_posts_qt, set_linked_web_posts)

} // namespace kavon::sms
