// The web plugin: the web SMS panel's posts, loaded by the program when the
// first message goes to the panel (sending/sms_web.cpp).
#include <QObject>

#include "sending/plugin/web_posts_qt.h"

namespace kavon::sms {

class web_plugin : public QObject, public web_posts_qt {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KAVON_WEB_POSTS_IID)
    Q_INTERFACES(kavon::sms::web_posts)
};

} // namespace kavon::sms

#include "web_plugin.moc"
