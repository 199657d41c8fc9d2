#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/register_store.h"
#include "documents/referral/referral_service.h"

namespace kavon::documents {

// A file sent with a new document: stored in `data_public` under the kind's
// code, `radif` from 0 in the order given.
struct sent_file {
    QString path;          // where it was chosen (a label; never read again)
    QString description;   // `attach`
    QByteArray bytes;      // read before the send
};

// A new document sent to recipients in one go: its own record (numbered
// inside the transaction), further records that come with it, its files,
// and one referral row and cartable item per line.
struct send_request {
    const document_kind* kind = nullptr;
    // The register that writes the document and the record as typed (its
    // number is given inside the lock); for kinds whose document row is not
    // their own register (a goods request), the register of that document.
    std::shared_ptr<const store::register_decl> document_register;
    store::declared_record record;
    QString subject;
    std::vector<referral_line> lines;
    std::vector<sent_file> files;
    // The post text the recipients are checked against; unset: the kind's
    // own; empty: every post in use that the user's units allow (a screen
    // without the kind restriction).
    std::optional<QString> recipient_kind_text;
    // Who may receive the document, read under the lock in place of the
    // recipient rule: a refusal, empty when every line may go. Unset: the
    // recipient rule for `recipient_kind_text`.
    std::function<QString(connection& conn, const std::vector<referral_line>& lines)> recipient_check;
    // Log sentences, each followed directly by the number ("درج" row) or by
    // the number, the line table's joiner and the recipient ("ارجاع" rows);
    // empty: the kind's own words.
    QString insert_log;
    QString refer_log;
    // false: no "درج" row in the system log (the document's register writes
    // its own into its module's log).
    bool log_insert = true;
    // Further writes of the same transaction once the document has its
    // number (a personnel record, a history row): register saves only.
    std::function<std::optional<store::save_outcome>(qint64 number, const QString& stamp)> with_document;
};

struct send_outcome {
    bool done = false;
    QString refusal;               // the message when not done
    qint64 number = 0;             // the document's number
    std::vector<qint64> serials;   // cartable items, in line order
};

// Sends a new document: one transaction, nothing written when any step
// refuses or fails (files included). Every recipient is checked against
// the recipient rule for the kind's post text (or the request's own
// `recipient_check`). In order: the document row
// (its number the register's next, under its lock), the "درج" row, the
// files, per line a referral row, a cartable item (serials consecutive
// after the company's largest) and an "ارجاع" row, then `with_document`.
// A refusal comes back as `refusal`; a failure throws (db_error) and keeps
// nothing.
send_outcome send_document(connection& conn, const referral_actor& actor, const send_request& request);

// The workflow document (`kavon_auto_car`, numbered by `serial` within the
// company) as a new one is written: `date`, `mozoh`, `attach` (written as
// given), `pasokh`, `faras`, `final`, `person_save`.
std::shared_ptr<const store::register_decl> workflow_document_register();
// A new workflow document as its sender types it: dated `date`, the
// subject and text trimmed, no answer, not final, written by the user.
store::declared_record workflow_record(const QString& date, const QString& subject, const QString& text,
                                       const QString& user_name);

} // namespace kavon::documents
