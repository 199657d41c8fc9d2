#pragma once
#include <QString>

namespace kavon::secretariat {

namespace cartable_views {
// The message view, opened with its text in args["text"].
inline const QString message_view = QStringLiteral("kavon_auto_sanad_payam");
} // namespace cartable_views

// Tells the document core's cartable opener the automation's views of its
// kinds: letters, workflow requests, faxes, e-mails, pay slips, drafted
// letters, and the message view of messages and notices.
void register_cartable_views();

} // namespace kavon::secretariat
