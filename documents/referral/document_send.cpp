/*
 * Sends a new document by hanging the recipient check, the log row, the files and the referral
 * lines on the hooks of the document's own register, so that they run within its save. A refusal
 * before the row is written comes back through the check hook, a later one through an exception,
 * and both end as a send_outcome with a message. The remaining functions describe the workflow
 * document's table and fill a new record for it.
 */
#include "documents/referral/document_send.h"

#include <stdexcept>

#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "database/system_log.h"
#include "documents/log/action_log.h"

namespace kavon::documents {

namespace {

// A step that stops the send inside its transaction: rolls it back and
// becomes the outcome.
struct stopped {
    store::save_outcome outcome;
};

} // namespace

send_outcome send_document(connection& conn, const referral_actor& actor, const send_request& request)
{
    // Missing parts of the request are mistakes of the calling code, so they throw instead of
    // becoming a refusal shown to the user.
    if (!request.kind || !request.document_register)
        throw std::invalid_argument("a document is sent with its kind and register");
    const document_kind& kind = *request.kind;
    if (kind.lines.empty())
        throw std::invalid_argument("the document kind has no referral lines");
    send_outcome out;
    // An incomplete line is refused here, before the register is asked to save anything.
    out.refusal = referral_service::missing_recipient(request.lines);
    if (!out.refusal.isEmpty())
        return out;

    referral_service service(conn, actor);
    // The declaration is copied because the request's one is shared and const. The hooks set below
    // capture locals of this call by reference, so they must not outlive it.
    store::register_decl decl = *request.document_register;
    // The register's own check is kept aside before it is replaced, and runs only once the
    // recipients have passed.
    const auto own_check = decl.hooks.check;
    decl.hooks.check = [&](store::register_store& s, const store::declared_row* stored, store::declared_row& row,
                           const store::answers& agreed) -> std::optional<store::save_outcome> {
        // The rule read under the lock: a post closed meanwhile is refused.
        const QString refusal = request.recipient_check ? request.recipient_check(conn, request.lines)
                                                        : service.line_refusal(kind, request.lines, request.recipient_kind_text);
        if (!refusal.isEmpty())
            return store::save_outcome::refused(refusal);
        return own_check ? own_check(s, stored, row, agreed) : std::nullopt;
    };
    const auto own_created = decl.hooks.created;
    // The document's number exists only from this point on, and the log, files and referral lines
    // all need it. The register's own hook goes first, so what it writes precedes them.
    decl.hooks.created = [&](store::register_store& s, const store::declared_row& row) {
        if (own_created)
            own_created(s, row);
        const qint64 number = s.key_of(row).toLongLong();
        out.number = number;
        // One moment for every row of the send.
        const QString stamp = companies::server_stamp(conn);
        if (request.log_insert)
            write_action_log(conn, actor.company, actor.user_serial, actor.user_name,
                             companies::log_words::insert,
                             (request.insert_log.isEmpty() ? kind.refer_prefix : request.insert_log)
                                 + QString::number(number),
                             stamp);
        if (!request.files.empty()) {
            // The code is looked up only when there are files, so a kind without one can still
            // send a document that has none.
            const QString code = kind.code_in(QStringLiteral("data_public"));
            if (code.isEmpty())
                throw std::invalid_argument("the document kind keeps no files");
            store::file_store files(conn, {actor.company, code.toInt(), number, {}});
            // Numbering follows the order of the request: three files get radif 0, 1 and 2.
            int radif = 0;
            for (const sent_file& f : request.files)
                files.put(radif++, f.path, f.description, f.bytes);
        }
        const referral_outcome sent =
            service.send_new_lines(kind, number, request.subject, request.lines, request.refer_log, stamp);
        out.serials = sent.serials;
        // An empty result or one of kind done lets the send go on. Any other must be thrown, since
        // this hook returns nothing through which it could stop the save.
        if (request.with_document)
            if (std::optional<store::save_outcome> stop = request.with_document(number, stamp))
                if (stop->what != store::save_outcome::kind::done)
                    throw stopped{*stop};
    };

    try {
        // The null pointer stands for the stored record: there is none, as the document is new.
        const store::save_outcome done =
            store::register_store(decl, login_of(conn, actor)).save(request.record, nullptr);
        if (done.what != store::save_outcome::kind::done) {
            // A fresh outcome is returned because out may already carry a number and serials from
            // the hook, which do not hold for a send that was refused.
            send_outcome refused;
            refused.refusal = done.message;
            return refused;
        }
    } catch (const stopped& s) {
        send_outcome refused;
        refused.refusal = s.outcome.message;
        return refused;
    }
    out.done = true;
    return out;
}

std::shared_ptr<const store::register_decl> workflow_document_register()
{
    // Built at the first call and shared by later ones; being const, it has to be copied before
    // hooks are changed, as send_document does.
    static const auto decl = [] {
        auto d = std::make_shared<store::register_decl>();
        d->table = QStringLiteral("kavon_auto_car");
        d->key_columns = {QStringLiteral("serial")};
        d->columns = {QStringLiteral("serial"), QStringLiteral("date"),   QStringLiteral("mozoh"),
                      QStringLiteral("attach"), QStringLiteral("pasokh"), QStringLiteral("faras"),
                      QStringLiteral("final"),  QStringLiteral("person_save")};
        d->owned = d->columns;
        // A composed request text keeps its closing blanks and carriage
        // returns as the confirmation showed it.
        d->untrimmed = {QStringLiteral("attach")};
        d->number.column = QStringLiteral("serial");
        return std::shared_ptr<const store::register_decl>(d);
    }();
    return decl;
}

// The serial is left unset because the register gives the number while saving. The same trimmed
// user name goes into both faras and person_save.
store::declared_record workflow_record(const QString& date, const QString& subject, const QString& text,
                                       const QString& user_name)
{
    store::declared_record r;
    r.row.set(QStringLiteral("date"), date);
    r.row.set(QStringLiteral("mozoh"), subject.trimmed());
    r.row.set(QStringLiteral("attach"), text.trimmed());
    r.row.set(QStringLiteral("pasokh"), QStringLiteral(""));
    r.row.set(QStringLiteral("faras"), user_name.trimmed());
    r.row.set(QStringLiteral("final"), 0);
    r.row.set(QStringLiteral("person_save"), user_name.trimmed());
    return r;
}

} // namespace kavon::documents
