#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "database/store/register_store.h"
#include "secretariat/referral/referral_service.h"

namespace kavon::secretariat {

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
    // Log sentences, each followed by " " + number ("درج" row) or by the
    // number, the line table's joiner and the recipient ("ارجاع" rows);
    // empty: the kind's own words.
    QString insert_log;
    QString refer_log;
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
// the recipient rule for the kind's post text.
send_outcome send_document(connection& conn, const referral_actor& actor, const send_request& request);

} // namespace kavon::secretariat
