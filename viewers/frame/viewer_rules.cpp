/*
 * Carries one opened document from loading to answering. open() sets the item, key, document and
 * flags that answer(), earlier_answer() and change_history() read, so it has to run before them.
 * answer() hands refusals and database errors back as a result whose `closes` tells whether the
 * window should go. follow() uses no opened document: from a link, a row and the viewing right it
 * works out a form and key, or a message.
 */
#include "viewers/frame/viewer_rules.h"

#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/settings_row.h"
#include "database/store/store_texts.h"
#include "documents/cartable/cartable_lists.h"

namespace kavon::viewers {

using documents::captured_item;
using documents::document_kind;

viewer_rules::viewer_rules(const viewer_descriptor& decl, connection& conn, documents::referral_actor actor,
                           bool may_view_documents)
    : decl_(decl), conn_(conn), actor_(std::move(actor)), may_view_(may_view_documents)
{
}

const document_kind& viewer_rules::kind() const
{
    return documents::document_kinds::registry().kind(decl_.kind);
}

QString viewer_rules::kind_text() const
{
    return documents::kind_text(kind().inbox_code(), documents::cartable_list::received).trimmed();
}

// Loads one row for each table the declaration lists, under the actor's login. A repeated open()
// overwrites the rows held, so settings() gives the values read at the last opening, and an empty
// row for a table not declared.
void viewer_rules::read_settings()
{
    const store::login who = documents::login_of(conn_, actor_);
    for (const QString& table : decl_.settings) {
        store::settings_decl d;
        d.table = table;
        settings_[table] = store::settings_row(d, who).load();
    }
}

store::declared_row viewer_rules::settings(const QString& table) const
{
    const auto it = settings_.find(table);
    return it == settings_.end() ? store::declared_row{} : it->second;
}

// The kind has to agree as well as the number: an item for document 12 of another kind does not
// match a shown document 12.
bool viewer_rules::item_matches() const
{
    return item_ && document_.found && item_->no.trimmed() == kind_text() && item_->sanad == document_.key;
}

QString viewer_rules::earlier_answer() const
{
    return item_ && (item_->tab == 1 || item_->tab == 2) ? item_->pasokh : QString();
}

QString viewer_rules::open(const std::optional<captured_item>& item, qint64 key)
{
    // Everything left from an earlier opening is replaced before the load, so a document that is
    // not found cannot inherit an open answer or a seen mark.
    item_ = item;
    key_ = key;
    seen_written_ = answer_enabled_ = false;
    read_settings();
    document_ = decl_.load ? decl_.load(conn_, actor_.company, key) : viewer_document{};
    // A loader may have filled some fields before giving up; a blank document keeps them from
    // being shown.
    if (!document_.found)
        document_ = viewer_document{};
    QString message;
    if (!document_.found && decl_.missing_message)
        message = viewer_texts::missing_head + QString::number(key) + viewer_texts::missing_tail;
    // Both flags are still false here, so for a display-only viewer answer() does nothing but
    // close.
    if (decl_.role == viewer_role::display_only)
        return message;
    const bool request = decl_.role == viewer_role::request_approver;
    if (!request && item_matches()) {
        documents::referral_service(conn_, actor_).log_seen(kind(), {}, document_.key, item_->faras.trimmed());
        seen_written_ = true;
    }
    // A request is answered whatever the item; the others only for the
    // document shown, from the received and the substitute lists.
    answer_enabled_ = request ? item_.has_value() : item_matches() && item_->may_answer();
    return message;
}

answer_result viewer_rules::answer(bool approved, bool rejected, const QString& text)
{
    answer_result out;
    // No message goes with this: where no answer is open, the window simply closes.
    if (!answer_enabled_ || !item_) {
        out.closes = true;
        return out;
    }
    // Another document than the item's, or an item of another kind.
    if (item_->sanad != document_.key || item_->no.trimmed() != kind_text()) {
        // A request approver reaches this check with any item, since open() does not compare the
        // item with the document for that role. Nothing is written when they differ.
        out.closes = true;
        return out;
    }
    // Equal flags mean neither choice or both. Like the text checks below, this returns with a
    // message and without asking for the window to close, so the user can correct the entry.
    if (approved == rejected) {
        out.message = viewer_texts::no_choice;
        return out;
    }
    const QString answer = text.trimmed();
    if (answer.isEmpty()) {
        out.message = viewer_texts::no_text;
        return out;
    }
    // The length is taken after trimming and counts UTF-16 units, so a character outside the basic
    // plane counts as two.
    if (answer.size() > answer_longest || answer.contains(QChar(0))) {
        out.message = store::texts::invalid_value;
        return out;
    }
    documents::answer_request request;
    request.serial = item_->serial;
    request.document = document_.key;
    request.answer = answer;
    request.ok = approved;
    if (decl_.role == viewer_role::request_approver && decl_.approve) {
        // The hook captures a pointer to document_ and copies of the rest. It has to run while
        // this object lives and before another open() replaces the document.
        const viewer_document* shown = &document_;
        const qint64 key = document_.key;
        const auto approve = decl_.approve;
        request.write_locked = [approve, shown, key, answer, approved](connection& conn,
                                                                       const documents::cartable_item&) {
            approve(conn, {key, answer, approved, shown});
        };
    }
    try {
        const documents::referral_outcome done = documents::referral_service(conn_, actor_).answer(request);
        if (!done.done) {
            out.message = done.refusal;
            return out;
        }
    } catch (const db_error& e) {
        out.failure = e;
        out.closes = true;
        return out;
    }
    out.written = out.closes = true;
    out.answer = answer;
    // A second call now ends at the first check and cannot write the answer twice.
    answer_enabled_ = false;
    return out;
}

// Rows are found by company, the kind's code in that store and the document's serial, not its key.
// No declared store, no document found, an unregistered store or a kind without a code there each
// give an empty history.
std::vector<change_row> viewer_rules::change_history()
{
    std::vector<change_row> out;
    if (decl_.history_store.isEmpty() || !document_.found)
        return out;
    const documents::kind_store* s = documents::document_kinds::registry().store(decl_.history_store);
    const QString code = kind().code_in(decl_.history_store);
    if (!s || code.isEmpty())
        return out;
    const routines::record_set rows = store::declared_query(conn_, s->table)
                                          .select({QStringLiteral("carbar"), QStringLiteral("amal"),
                                                   QStringLiteral("datetime")})
                                          .equal(QStringLiteral("company"), actor_.company)
                                          .equal(s->code_column, code.toInt())
                                          .equal(s->number_column, document_.serial)
                                          .order_by(QStringLiteral("datetime"))
                                          .rows();
    for (int r = 0; r < rows.size(); ++r)
        out.push_back({rows.value(r, QStringLiteral("carbar")).toString().trimmed(),
                       rows.value(r, QStringLiteral("amal")).toString().trimmed(),
                       rows.value(r, QStringLiteral("datetime")).toString()});
    return out;
}

namespace {

bool exists(connection& conn, short company, const link_target& t, qint64 number)
{
    store::declared_query q(conn, t.table);
    q.equal(QStringLiteral("company"), company).equal(t.key_column, number);
    if (!t.kinds.isEmpty())
        q.in_list(QStringLiteral("no_sanad"), t.kinds);
    return q.limit(1).exists();
}

} // namespace

link_result viewer_rules::follow(const viewer_link& link, const kit::field_row& row)
{
    link_result out;
    if (link.targets.empty())
        return out;
    // Empty or non-numeric text becomes 0, which both orders below treat as no number.
    const qint64 number = row.value(link.number_column).toString().trimmed().toLongLong();
    int which = link.choose ? link.choose(row) : 0;
    // An index outside the list falls back to the first target: a choice of 3 among two targets
    // gives 0.
    if (which < 0 || which >= int(link.targets.size()))
        which = 0;
    const link_target& target = link.targets[size_t(which)];
    const QString missing = target.missing.isEmpty() ? viewer_texts::link_missing : target.missing;
    // The order decides which message wins. Here a missing right ends silently before the lookup;
    // in the other branch number 57 that does not exist gives the missing text even to a user
    // without the right, and number 0 without the right gives the no-right text.
    if (link.order == link_order::right_then_exists_silent) {
        if (!may_view_ || number == 0)
            return out;
        if (!exists(conn_, actor_.company, target, number)) {
            out.message = missing;
            return out;
        }
    } else {
        if (number != 0 && !exists(conn_, actor_.company, target, number)) {
            out.message = missing;
            return out;
        }
        if (!may_view_) {
            out.message = viewer_texts::no_view_right;
            return out;
        }
        if (number == 0)
            return out;
    }
    out.form = target.form;
    out.key = number;
    return out;
}

} // namespace kavon::viewers
