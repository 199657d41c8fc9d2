#include "sending/sms_web.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "database/data_root.h"

namespace kavon::sms {

namespace {

bool is_this_computer(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

web_panel web_panel_from_installation()
{
    web_panel p;
    p.base = installation_settings::value(QStringLiteral("sms_panel_address")).trimmed();
    p.allow_plain_http = installation_settings::value(QStringLiteral("sms_panel_plain_http")).trimmed() ==
                         QLatin1String("1");
    return p;
}

QUrl send_address(const web_panel& panel, QString* why)
{
    const auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return QUrl();
    };
    if (panel.base.trimmed().isEmpty())
        return refuse(QStringLiteral("no panel address"));
    QUrl url(panel.base.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("malformed panel address"));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        if (!is_this_computer(url.host()) && !panel.allow_plain_http)
            return refuse(QStringLiteral("plain http to another host"));
    } else if (scheme != QLatin1String("https")) {
        return refuse(QStringLiteral("not an http address"));
    }
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/API/SendSMS.aspx"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QByteArray send_body(const QString& user, const QString& password, const QString& to, const QString& text)
{
    return "username=" + QUrl::toPercentEncoding(user) + "&password=" + QUrl::toPercentEncoding(password) +
           "&to=" + QUrl::toPercentEncoding(to) + "&text=" + QUrl::toPercentEncoding(text);
}

web_client::web_client(web_panel panel) : panel_(std::move(panel)), manager_(std::make_unique<QNetworkAccessManager>())
{
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

web_client::~web_client() = default;

web_answer web_client::send(const QString& user, const QString& password, const QString& to, const QString& text)
{
    web_answer answer;
    const QUrl url = send_address(panel_, &answer.reason);
    if (url.isEmpty())
        return answer;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    QNetworkReply* reply = manager_->post(request, send_body(user, password, to, text));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timed_out = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timed_out = true;
        reply->abort();
    });
    timer.start(panel_.timeout_ms);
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

} // namespace kavon::sms
