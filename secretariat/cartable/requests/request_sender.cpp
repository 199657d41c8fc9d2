/*
 * Reads what the request sheet needs to know about its user and carries one request from the typed
 * form to the stored rows. A send runs in a fixed order: the checks, the question, the reading of
 * the files, then build() and send_document. What can be refused beforehand is thus settled before
 * the first row is written. build() ties the personnel record to the workflow document through a
 * callback, since that record needs the number the document gets while it is being stored. The
 * login held in `who_` gives the company, user and date for the queries and writes.
 */
#include "secretariat/cartable/requests/request_sender.h"

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/whole_file.h"
#include "masterdata/lists/base_list_reader.h"
#include "secretariat/cartable/requests/request_registers.h"
#include "documents/kinds/document_kinds.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// An attached file is read whole, up to this size.
constexpr qint64 largest_file = qint64(512) * 1024 * 1024;

const QString workflow_words = QStringLiteral(" مديريت گردش كار به شماره سند ");

} // namespace

request_sender::request_sender(const store::login& who) : who_(who) {}

request_rights request_sender::rights(const QString& user_name) const
{
    request_rights r;
    // The rights are selected in the order of request_tabs(), so column i of the row is the right
    // of tab i; `person` and `nameh_form` follow at 8 and 9. A column added between them would
    // shift what is read below.
    QStringList columns;
    for (const request_tab& t : request_tabs())
        columns << t.right_column;
    const auto rows = store::declared_query(who_.db(), QStringLiteral("Kavon_adari"))
                          .select(columns + QStringList{QStringLiteral("person"), QStringLiteral("nameh_form")})
                          .equal(QStringLiteral("company"), who_.company)
                          .equal(QStringLiteral("name"), user_name.trimmed())
                          .order_by(QStringLiteral("serial"))
                          .rows();
    if (rows.rows().empty())
        return r;
    // A user with several posts is judged by the one with the lowest serial; rights of the others
    // are not merged in.
    const QVariantList& row = rows.rows().front();
    r.has_post = true;
    for (int i = 0; i < request_kind_count; ++i)
        r.rights[size_t(i)] = row.value(i).toInt();
    r.person = row.value(request_kind_count).toString().trimmed();
    r.nameh_form = row.value(request_kind_count + 1).toString();
    return r;
}

QString request_sender::person_name(const QString& code) const
{
    const QString wanted = code.trimmed();
    // Without this a blank code would be looked up as if it were a person's.
    if (wanted.isEmpty())
        return {};
    const auto rows = store::declared_query(who_.db(), QStringLiteral("person_person"))
                          .select({QStringLiteral("name"), QStringLiteral("family")})
                          .equal(QStringLiteral("company"), who_.company)
                          .equal(QStringLiteral("person"), wanted)
                          .rows();
    if (rows.rows().empty())
        return {};
    const QVariantList& r = rows.rows().front();
    return r.value(0).toString().trimmed() + u' ' + r.value(1).toString().trimmed();
}

QStringList request_sender::leave_kinds()
{
    return {QStringLiteral("استحقاقي"), QStringLiteral("استعلاجي"), QStringLiteral("بدون حقوق"), QStringLiteral("تشويقي")};
}

QStringList request_sender::mission_kinds() const
{
    QStringList out;
    const auto rows = store::declared_query(who_.db(), QStringLiteral("person_add_work"))
                          .select({QStringLiteral("name")})
                          .equal(QStringLiteral("company"), who_.company)
                          .equal(QStringLiteral("no_work"), 1)
                          .order_by(QStringLiteral("name"))
                          .rows();
    for (const QVariantList& r : rows.rows())
        out << r.value(0).toString().trimmed();
    return out;
}

std::vector<QStringList> request_sender::contracts() const
{
    std::vector<QStringList> out;
    // Contracts with a blank number are dropped, as the number is what the request stores. The
    // four columns stand in the order of the headings the sheet gives its contract box.
    for (const final_contract& c : final_contracts(who_.db(), who_.company))
        if (!c.number.isEmpty())
            out.push_back({c.number, c.subject, c.party, c.date});
    return out;
}

send_request request_sender::build(request_kind kind, const request_form& form, const QString& person_code,
                                   std::vector<sent_file> files) const
{
    send_request s;
    // The request points at the registry's own entry and does not own it.
    s.kind = &document_kinds::registry().kind(QStringLiteral("workflow"));
    s.document_register = workflow_document_register();
    const QString user = form.user_name.trimmed();
    const QString subject = form.subject.trimmed();
    s.record = workflow_record(who_.today, subject, {}, user);
    // The text composed from the kind's boxes travels in the workflow row itself; a general
    // request has no other record.
    s.record.row.set(QStringLiteral("attach"), personal_requests::compose(kind, form));
    s.subject = subject;
    s.lines = form.lines;
    s.files = std::move(files);
    // A number in a log text follows with a blank of its own.
    s.insert_log = workflow_words + u' ';
    s.refer_log = workflow_words + u' ';
    const auto personnel = personnel_request_register(kind, person_code);
    store::declared_row row = personal_requests::personnel_row(kind, form, who_.today);
    // Called back once the document has its number and time stamp, which the personnel row takes
    // over as `auto_arja` and `time_request`. The row and declaration are captured by value, but
    // `this` is not: the sender must outlive the send. A returned outcome reports a failed save;
    // nullopt means the send may go on.
    s.with_document = [this, personnel, row, fault = fault](qint64 number,
                                                             const QString& stamp) -> std::optional<store::save_outcome> {
        if (personnel) {
            store::declared_record record;
            record.row = row;
            record.row.set(QStringLiteral("auto_arja"), number);
            record.row.set(QStringLiteral("time_request"), stamp);
            // There is no earlier record to compare with, so null is passed; save_template passes
            // the loaded one.
            const store::save_outcome done = store::register_store(*personnel, who_).save(record, nullptr);
            if (!done.ok())
                return done;
        }
        if (fault)
            fault();
        return std::nullopt;
    };
    return s;
}

request_send_outcome request_sender::send(request_kind kind, const request_form& form, const QString& person_code,
                                          const std::function<bool(const QString& question)>& confirm)
{
    request_send_outcome out;
    if (const auto refused = personal_requests::check(kind, form)) {
        out.refusal = refused->message;
        out.focus = refused->focus;
        return out;
    }
    // Returning with `done` false and an empty refusal is how the sheet tells a declined question
    // from a refused request. An empty `confirm` sends without asking.
    if (confirm && !confirm(personal_requests::confirmation(kind, form)))
        return out;
    std::vector<sent_file> files;
    for (const QString& p : form.paths) {
        const QString path = p.trimmed();
        if (path.isEmpty())
            continue;
        sent_file f;
        f.path = path;
        // The sheet hides the description column, so the files go under the request's subject.
        f.description = form.subject.trimmed();
        // The check has already looked at the path, but the file can vanish or prove unreadable or
        // too large by now. One such file stops the whole request, still before any write.
        if (!read_bounded_file(path, largest_file, f.bytes)) {
            out.refusal = request_texts::path_wrong;
            out.focus = QStringLiteral("SSDBGrid6");
            return out;
        }
        files.push_back(std::move(f));
    }
    referral_actor actor{who_.company, who_.actor.serial, form.user_name.trimmed(), who_.today};
    const send_outcome sent = send_document(who_.db(), actor, build(kind, form, person_code, std::move(files)));
    out.done = sent.done;
    out.refusal = sent.refusal;
    out.number = sent.number;
    out.serials = sent.serials;
    // A refusal at this stage sends the user to the referral lines, whatever its text.
    if (!out.done)
        out.focus = QStringLiteral("SSDBGrid_nameh");
    return out;
}

bool request_sender::save_template(const QString& user_name, const QString& text)
{
    const auto rows = store::declared_query(who_.db(), QStringLiteral("Kavon_adari"))
                          .select({QStringLiteral("serial")})
                          .equal(QStringLiteral("company"), who_.company)
                          .equal(QStringLiteral("name"), user_name.trimmed())
                          .rows();
    if (rows.rows().empty())
        return false;
    store::register_store posts(*request_template_register(), who_);
    bool all = true;
    // Every post row of the name keeps the same template.
    for (const QVariantList& r : rows.rows()) {
        // A row that can no longer be loaded is passed over and does not turn the answer to false.
        const std::optional<store::declared_record> loaded = posts.load(r.value(0));
        if (!loaded)
            continue;
        store::declared_record changed = *loaded;
        changed.row.set(QStringLiteral("nameh_form"), text.trimmed());
        // The save stands before `&& all` so that it runs for the remaining rows even after one
        // has failed.
        all = posts.save(changed, &*loaded).ok() && all;
    }
    return all;
}

} // namespace kavon::secretariat
