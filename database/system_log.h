#pragma once
#include <QString>

namespace kavon {
class connection;
}

namespace kavon::companies {

// Who acts: the logged-in user and the company the user works in (never the
// company or user being edited).
struct log_actor {
    int serial = 0;
    QString name;
    short company = 0;
};

// The server's present date and time as the system log writes it: the
// Persian date "yyyy/mm/dd", two blanks, hh:mm:ss, one blank; one read.
QString server_stamp(connection& conn);

// Appends one row to the system log `carbar_control`. Joins the caller's
// transaction, so the row is kept or dropped with the change it records.
void write_log_row(connection& conn, const log_actor& actor, const QString& amal, const QString& attach);

// Action words of the log.
namespace log_words {
inline const QString insert = QStringLiteral("درج");
inline const QString update = QStringLiteral("بروزآوري");
inline const QString remove = QStringLiteral("حذف");
inline const QString change = QStringLiteral("تغيير");
} // namespace log_words

} // namespace kavon::companies
