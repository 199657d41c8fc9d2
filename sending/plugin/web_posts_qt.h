#pragma once
#include "sending/sms_web.h"

namespace kavon::sms {

// The web panel's posts through Qt Network, as the web plugin hands them
// out (web_plugin.cpp) or as a test linking this code registers them.
class web_posts_qt : public web_posts {
public:
    bool this_computer(const QString& host) override;
    web_answer post(const QUrl& url, const QByteArray& body, int timeout_ms) override;
};

} // namespace kavon::sms
