#pragma once
// The web SMS panel. The posting itself is Qt Network's and lives in the
// web plugin (sending/plugin), loaded with the first message posted; the
// program starts without the network library.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>

namespace kavon::sms {

// Where the web SMS panel is, from the installation's `kavon.conf`:
// `sms_panel_address` (the base address, "https://host[:port][/path]") and
// `sms_panel_plain_http` ("1": plain http allowed to a host that is not
// this computer).
struct web_panel {
    QString base;
    bool allow_plain_http = false;
    int timeout_ms = 30000;
};
web_panel web_panel_from_installation();

// The address a message is posted to: the base and "/API/SendSMS.aspx".
// Empty with the reason when the base is missing or malformed, or names
// plain http to a host other than this computer without the installation
// allowing it (the panel's password travels in the body).
QUrl send_address(const web_panel& panel, QString* why = nullptr);

// The form body: username, password, to and text, each percent-encoded
// from its UTF-8 bytes, in that order.
QByteArray send_body(const QString& user, const QString& password, const QString& to, const QString& text);

// What the panel answered one message.
struct web_answer {
    bool sent = false;     // a 2xx answer
    int http_status = 0;   // 0: no answer (refused, dropped, timed out, not tried)
    QString reason;
};

// What the web plugin does.
class web_posts {
public:
    virtual ~web_posts() = default;
    // Whether `host` names this computer (localhost or a loopback address).
    virtual bool this_computer(const QString& host) = 0;
    // `body` posted as a form to `url`, its answer waited for up to
    // `timeout_ms`; certificates are checked and redirects not followed.
    virtual web_answer post(const QUrl& url, const QByteArray& body, int timeout_ms) = 0;
};

// The web plugin's posts; nullptr with the reason in `why` when it cannot
// be loaded.
web_posts* web(QString* why = nullptr);

// The posts linked into this process (a test that links the plugin's code),
// used instead of loading the plugin.
void set_linked_web_posts(web_posts* posts);

// Posts messages to the panel, one at a time, each waiting for its answer
// up to the time-out.
class web_client {
public:
    explicit web_client(web_panel panel);
    web_answer send(const QString& user, const QString& password, const QString& to, const QString& text);

private:
    web_panel panel_;
};

} // namespace kavon::sms

#define KAVON_WEB_POSTS_IID "kavon.sms.web_posts/1"
Q_DECLARE_INTERFACE(kavon::sms::web_posts, KAVON_WEB_POSTS_IID)
