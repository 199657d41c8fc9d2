#pragma once
#include <QStringList>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::contracts {

// The read-only views of a shown contract, each row as its cells are shown.

// The save history: user, action and time, in the order of the time.
QStringList history_captions();
std::vector<QStringList> history_rows(connection& conn, short company, qint64 serial);

// The referral lines: sender, time sent, recipient, answer, time answered,
// who answered, and the two ticks "تاييد" and "عدم تاييد" ("1" ticked, ""
// clear): both clear while the answer is blank; else the approval's, or
// the refusal's when the line is not approved.
QStringList referral_captions();
std::vector<QStringList> referral_rows(connection& conn, short company, qint64 serial);

} // namespace kavon::contracts
