#pragma once
#include <QString>
#include <optional>

#include "database/store/register_store.h"
#include "secretariat/cartable/requests/personal_requests.h"
#include "documents/referral/document_send.h"

namespace kavon::secretariat {

// What a send came to: done with the workflow number and the cartable
// items, or refused with the text and the box to go to.
struct request_send_outcome {
    bool done = false;
    QString refusal;
    QString focus;
    qint64 number = 0;
    std::vector<qint64> serials;
};

// The request sheet's reads and writes, without widgets: the user's post
// (rights, personnel code, template), the requester's name, and the send of
// one request as one transaction (personnel record, workflow row, referral
// and cartable rows, log rows and files) through send_document.
class request_sender {
public:
    explicit request_sender(const store::login& who);

    // The user's post row of the company (`has_post` false when none).
    request_rights rights(const QString& user_name) const;
    // `name`, a blank and `family` of the company's person of `code`;
    // empty when there is none.
    QString person_name(const QString& code) const;
    // The requester boxes' lists: the leave kinds, base lists 48 and 49,
    // the mission kinds.
    static QStringList leave_kinds();
    QStringList mission_kinds() const;
    // The company's final contracts by number: number, subject, party and date.
    std::vector<QStringList> contracts() const;

    // The send button's steps after the dispatcher: the checks in order,
    // the confirmation (`confirm` gets the question; false stops with
    // nothing written and no refusal), every file read whole (a path that
    // cannot be read refuses, nothing written), then one transaction.
    // `person_code` is the user's personnel code as the personnel log names
    // it.
    request_send_outcome send(request_kind kind, const request_form& form, const QString& person_code,
                              const std::function<bool(const QString& question)>& confirm);

    // The send_request a request travels as, once its files are read.
    documents::send_request build(request_kind kind, const request_form& form, const QString& person_code,
                       std::vector<documents::sent_file> files) const;

    // Keeps `text` as the template of the user's post; false when the user
    // has no post (nothing written).
    bool save_template(const QString& user_name, const QString& text);

    // Test hook: runs inside the send's transaction once every row is
    // written; a throw there must leave nothing.
    std::function<void()> fault;

private:
    store::login who_;
};

} // namespace kavon::secretariat
