#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "database/store/register_store.h"
#include "sending/recipient_list.h"

namespace kavon::sending {

// A fax goes out through the installation's spool command, named in
// `kavon.conf` (fax_spool_command; fax_spool_timeout in seconds, 120 when
// unset). The command is run without a shell, with the argument vector
//   server, document, sender, then number and name of each recipient
// (server empty: the fax service of this computer; each number prefixed
// with the outside-line digits and a comma when there are such digits), and
// answers with its exit code: 0 when it took the job.
inline const QString fax_command_key = QStringLiteral("fax_spool_command");
inline const QString fax_timeout_key = QStringLiteral("fax_spool_timeout");

struct fax_spool {
    QString command;        // the program, optionally followed by fixed arguments
    int timeout_ms = 120000;
};
// The spool command of the installation (an empty command when unset).
fax_spool installation_fax_spool();

// What the fax screen sends: its settings as they stand and its list.
struct fax_job {
    QString server;         // fax server name (mmail_address)
    QString document;       // the document file (mfile_attach1)
    QString sender;         // sender's name (mdisplay_name)
    QString outside_line;   // digits for an outside line (mssl)
    std::vector<recipient> rows;
};

// A number the fax service can dial: 0-9, "+", "*", "#" and the comma.
bool is_fax_number(const QString& number);
// The number as dialled: the outside-line digits and a comma first when
// there are such digits.
QString dialled_number(const QString& outside_line, const QString& number);
// The command's arguments after its own fixed ones.
QStringList fax_arguments(const fax_job& job);

inline const QString fax_sent_notice = QStringLiteral(" اطلاعات به مديريت فکس ويندوز انتقال پيدا کرد ");
inline const QString fax_failed_notice = QStringLiteral(" اشکالي در ارسال فکس وجود دارد ");
QString bad_fax_number_message(const QString& number);

struct fax_outcome {
    bool sent = false;
    QString message;        // the text for the user
    // Not sent because the fax service did not take the job
    // (fax_failed_notice), rather than refused by a check.
    bool failed = false;
};

// The send: the right (right_fax), every number and the outside-line digits
// checked before anything runs, and no argument that begins with "-" (it
// would pass for an option of the command); the command run and waited for; only when it
// took the job, one `fax_carbar_control` row per recipient (the stamp read
// when the send started, the document in `amal`, " ارسال بشماره : " number
// " به شرکت : " name in `attach`) in one transaction. No command, a failed
// start, a non-zero exit, a crash or a time-out write nothing and give
// fax_failed_notice.
fax_outcome send_fax(const store::login& who, const fax_job& job, const fax_spool& spool);

} // namespace kavon::sending
