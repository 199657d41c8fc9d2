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

// What some log rows add: the stamp when the caller already read it (else
// one server read), the user's language flag and the station.
struct log_row_extra {
    QString stamp;
    QString farsi_saz;
    QString computer_name;
    QString computer_ip;
};

// Appends one row to the system log `carbar_control`. Joins the caller's
// transaction, so the row is kept or dropped with the change it records.
// This is the only writer of `carbar_control`.
void write_log_row(connection& conn, const log_actor& actor, const QString& amal, const QString& attach);
void write_log_row(connection& conn, const log_actor& actor, const QString& amal, const QString& attach,
                   const log_row_extra& extra);

// The rotating background picture of a user is counted in the user's log
// rows: moves the count on (1 after `count`, or after none) in one
// transaction and returns the picture number to show.
int advance_log_background(connection& conn, short company, int serial, int count);

// Action words of the log.
namespace log_words {
inline const QString insert = QStringLiteral("درج");
inline const QString update = QStringLiteral("بروزآوري");
inline const QString remove = QStringLiteral("حذف");
inline const QString change = QStringLiteral("تغيير");
} // namespace log_words

} // namespace kavon::companies
