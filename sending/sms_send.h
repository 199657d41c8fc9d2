#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "database/store/register_store.h"
#include "database/work_progress.h"
#include "sending/sms_web.h"

namespace kavon::sms {

class modem;

// The sending methods of the method list, in its order; the panels that
// send nothing are not offered.
enum class method { component, modem, outside_file, web, none };
const QStringList& method_texts();   // "Gsm روش اول" ... "اينترنت - Persian"
method method_of(const QString& list_text);

// One recipient row: the text it receives, its mobile number, its name.
struct row {
    QString text;
    QString mobile;
    QString name;
};

// A mobile number as it is sent: trimmed, Persian and Arabic-Indic digits
// made ASCII. Valid when it is 1 to 20 digits with an optional leading "+".
QString plain_number(const QString& typed);
bool valid_number(const QString& number);

// The rows' check before anything is sent: the empty list's refusal, or
// the first row whose number is not valid; empty when every row may go.
QString check_rows(const std::vector<row>& rows);

// The log row's text of one message.
QString log_text(const row& r);

// Writes the log row of one message the modem or the panel accepted, with
// the stamp read once at the start of the send.
using log_writer = std::function<void(const store::login& who, const QString& stamp, const row& r)>;
// The sending log `SMS_carbar_control`, one row in its own transaction.
void write_sms_log(const store::login& who, const QString& stamp, const row& r);

// What a send needs besides its rows.
struct send_setup {
    store::login who;
    modem* device = nullptr;          // the first or second method's modem, open
    QString file_transfer_folder;     // the third method's folder
    int user_serial = 0;
    web_panel panel;                  // the fourth method
    QString panel_user;
    QString panel_password;           // opened
    log_writer log = write_sms_log;
};

// How a send ended.
struct send_outcome {
    QString refusal;        // a check failed before anything was sent
    int sent = 0;           // messages logged
    QStringList words;      // the first method's notices of refused messages
    QString notice;         // the closing notice or the failure text
    bool failed = false;
    QString reason;         // of the failure, for the error report
    bool stopped = false;   // stopped by the person before a later recipient
};

inline const QString send_failed_text = QStringLiteral(" اشکالي در ارسال اس ام اس وجود دارد ");
inline const QString send_done_text = QStringLiteral(" ارسال انجام شد ");

// The step a send of many shows, and what a stop says: a message handed on
// cannot be taken back, so the stop takes effect at the next recipient and
// what was sent stays sent and logged.
inline const QString send_step_text = QStringLiteral(" ارسال اس ام اس به گيرندگان ");
QString send_stopped_text(int sent);

// Sends every row by `m`. The numbers are checked first; the stamp of the
// log rows is read once. The first method shows each refused message's word
// and goes on; on the others the first failure stops the send with
// send_failed_text, the rows sent before it keeping their log rows. Each
// recipient is a unit of `progress`; a stop asked is heard before the next
// recipient (send_stopped_text), never within a message. The modem's line
// is taken over by the calling thread for the send.
send_outcome send_messages(method m, const std::vector<row>& rows, const send_setup& setup,
                           work_progress& progress = unwatched_progress());

// The third method's file for an outside modem program:
// "<folder>/<user serial>_sms.CSV", UTF-16 with a byte order mark, CR LF,
// a header line and one line per row (name, "'" + number, an empty field),
// quotes in a name doubled.
QString outside_file_path(const QString& folder, int user_serial);
QByteArray outside_file_bytes(const std::vector<row>& rows);

} // namespace kavon::sms
