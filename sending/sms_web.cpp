#include "sending/sms_web.h"

#include "database/data_root.h"
#include "kit/plugins.h"

namespace kavon::sms {

void set_linked_web_posts(web_posts* posts) { kit::linked_plugin_object<web_posts>() = posts; }

web_posts* web(QString* why)
{
    QString reason;
    web_posts* posts = kit::plugin_interface<web_posts>(QStringLiteral("web"), &reason);
    if (!posts) {
        qWarning("web plugin: %s", qPrintable(reason));
        if (why)
            *why = QStringLiteral("the web plugin cannot be loaded: ") + reason;
    }
    return posts;
}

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
        if (!panel.allow_plain_http) {
            QString why_not;
            web_posts* posts = web(&why_not);
            if (!posts)
                return refuse(why_not);
            if (!posts->this_computer(url.host()))
                return refuse(QStringLiteral("plain http to another host"));
        }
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

web_client::web_client(web_panel panel) : panel_(std::move(panel)) {}

web_answer web_client::send(const QString& user, const QString& password, const QString& to, const QString& text)
{
    web_answer answer;
    const QUrl url = send_address(panel_, &answer.reason);
    if (url.isEmpty())
        return answer;
    web_posts* posts = web(&answer.reason);
    if (!posts)
        return answer;
    return posts->post(url, send_body(user, password, to, text), panel_.timeout_ms);
}

} // namespace kavon::sms
