// The sender documents' register: reading within the screen's scope,
// moving, the void mark, the delete and what may change.
#include "secretariat/workflow/sender_store.h"


#include "database/connection.h"
#include "database/module_log.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/letters/letter_store.h"
#include "documents/numbering/document_numbering.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

// The log text of the void box, before the number.
QString void_text(sender_kind kind)
{
    // No default case, so a compiler can warn when a kind is added; drafted leaves the switch and
    // takes the text after it.
    switch (kind) {
    case sender_kind::request: return QStringLiteral(" اتوماسيون اداري مديريت گردش کار به شماره سريال ");
    case sender_kind::notice: return QStringLiteral(" اتوماسيون اداري مديريت اطلاع رساني به شماره سريال ");
    case sender_kind::fax: return QStringLiteral(" اتوماسيون اداري مديريت فکس به شماره سريال ");
    case sender_kind::email: return QStringLiteral(" اتوماسيون اداري مديريت ايميل به شماره سريال ");
    case sender_kind::archive: return QStringLiteral(" اتوماسيون اداري بايگاني و آرشيو به شماره سريال ");
    case sender_kind::drafted: break;
    }
    return QStringLiteral(" اتوماسيون اداري تحرير نامه به شماره سريال ");
}

} // namespace

// The declaration is made once per store and shared: the scope filters, the void mark and the
// delete all read decl_.
sender_store::sender_store(const store::login& who, sender_kind kind) : who_(who), kind_(kind), decl_(declare()) {}
sender_store::~sender_store() = default;

const sender_traits& sender_store::traits() const { return sender_traits_of(kind_); }
const document_kind& sender_store::document() const { return sender_document_kind(kind_); }
const store::register_decl& sender_store::declaration() const { return *decl_; }
// Hands out shared ownership, so a holder can keep the declaration after this store is gone.
std::shared_ptr<const store::register_decl> sender_store::declaration_ptr() const { return decl_; }

std::vector<store::scope_lock> sender_store::company_scopes() const
{
    store::scope_lock s = scope_lock_of(document());
    // The kind's own scope knows nothing of the company, so it is put in front; the file and page
    // stores below receive the same scopes.
    s.scope.insert(s.scope.begin(), {QStringLiteral("company"), who_.company});
    return {s};
}

// --- reading within the scope ---------------------------------------------

store::declared_query sender_store::scoped() const
{
    // The base of find, find_beyond and the four number searches: company, then the kind's fixed
    // column values, then the sender where documents are private. A new limit on what a user may
    // browse belongs here, or the searches would disagree.
    store::declared_query q(who_.db(), traits().table);
    q.equal(QStringLiteral("company"), who_.company);
    for (const auto& [column, value] : decl_->scope)
        q.equal(column, value);
    // Compared with the trimmed user name, so a private document is found only under the name
    // stored in faras.
    if (traits().private_to_sender)
        q.equal(QStringLiteral("faras"), who_.actor.name.trimmed());
    return q;
}

namespace {

// The one document a read of the scope found, or none; what the row read
// for `also` after its columns goes there.
std::optional<sender_document> document_from(const routines::record_set& rows, const QString& number_column,
                                             store::riding_columns* also = nullptr)
{
    if (rows.empty())
        return std::nullopt;
    sender_document out;
    const auto& values = rows.rows().front();
    const qsizetype width = rows.columns().size();
    // Values past the named columns belong to the riding query: with 12 columns and 14 values, the
    // last 2 go to also->read. When no row is found, also->read keeps what it held.
    if (also)
        also->read = values.mid(width);
    // The selected columns are distinct: the row is made from them at once,
    // not looked up column by column.
    QVariantList read;
    read.reserve(width);
    for (qsizetype i = 0; i < width; ++i) {
        const QVariant& v = values.at(i);
        // NULL becomes an empty string, so the fields read the same whether a column was NULL or
        // blank.
        read << (v.isNull() ? QVariant(QString()) : v);
    }
    out.fields = store::declared_row(rows.columns(), std::move(read));
    out.number = out.fields.value(number_column).toLongLong();
    const QString final_text = out.text(QStringLiteral("final")).trimmed();
    // Brings the mark to plain number text, the form final_of returns: blank gives "0", " 1 "
    // gives "1", and text that is no number gives "0".
    out.final_flag = final_text.isEmpty() ? QStringLiteral("0") : QString::number(final_text.toInt());
    out.voided = out.text(QStringLiteral("batel")).trimmed().toInt() != 0;
    return out;
}

} // namespace

std::optional<sender_document> sender_store::find(qint64 number) const
{
    // Zero or less means no stored document, so no query is made.
    if (number <= 0)
        return std::nullopt;
    store::declared_query q = scoped();
    q.equal(traits().number_column, number).limit(1);
    return document_from(q.rows(), traits().number_column);
}

// Reads the neighbour whole in one query, where next_number_after and number_before fetch its
// number alone. Whatever the caller lists in `also` comes back with the same row.
std::optional<sender_document> sender_store::find_beyond(qint64 number, bool forward, store::riding_columns* also) const
{
    store::declared_query q = scoped();
    if (forward)
        q.next_after(traits().number_column, number);
    else
        q.previous_before(traits().number_column, number);
    q.limit(1);
    if (also)
        q.also_select(also->items, also->values);
    return document_from(q.rows(), traits().number_column, also);
}

namespace {

std::optional<qint64> key_of(const std::optional<QVariant>& key)
{
    // An absent key, an invalid value and a NULL all mean that no number was found, so callers
    // need one test only.
    if (!key || !key->isValid() || key->isNull())
        return std::nullopt;
    return key->toLongLong();
}

} // namespace

std::optional<qint64> sender_store::first_number() const
{
    return key_of(scoped().first(traits().number_column).navigated_key());
}

std::optional<qint64> sender_store::last_number() const
{
    return key_of(scoped().last(traits().number_column).navigated_key());
}

std::optional<qint64> sender_store::next_number_after(qint64 number) const
{
    return key_of(scoped().next_after(traits().number_column, number).navigated_key());
}

std::optional<qint64> sender_store::number_before(qint64 number) const
{
    return key_of(scoped().previous_before(traits().number_column, number).navigated_key());
}

std::optional<qint64> sender_store::opening_number(qint64 wanted) const
{
    // Zero, a deleted number or one outside the user's scope opens the last document instead; the
    // result is empty only when the scope holds none.
    if (wanted > 0 && find(wanted))
        return wanted;
    return last_number();
}

// Moves to the neighbour and stays put at the ends. With 3, 5 and 9 stored, forward from 5 gives 9
// and forward from 9 gives 9 again.
std::optional<qint64> sender_store::step(qint64 from, bool forward) const
{
    if (const auto there = forward ? next_number_after(from) : number_before(from))
        return there;
    if (find(from))
        return from;
    // Reached when there is no neighbour and `from` itself is not in the scope: forward from 20
    // lands on 9, back from 1 lands on 3.
    return forward ? last_number() : first_number();
}

// The same movement within a given list, which must be in ascending order because the first match
// is taken. `from` need not be in it: with 3, 5 and 9, forward from 4 gives 5, and back from 3
// stays on 3.
std::optional<qint64> sender_store::list_step(const std::vector<qint64>& list, qint64 from, bool forward)
{
    if (list.empty())
        return std::nullopt;
    if (forward) {
        for (const qint64 n : list)
            if (n > from)
                return n;
        return list.back();
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it < from)
            return *it;
    return list.front();
}

std::optional<qint64> sender_store::shown_after_delete(qint64 removed) const
{
    // The number is still found when the delete did not go through, and the screen then stays on
    // it. Otherwise the next document is shown, or the last one when the deleted document was at
    // the end.
    if (find(removed))
        return removed;
    if (const auto next = next_number_after(removed))
        return next;
    return last_number();
}

// --- state ------------------------------------------------------------------

QString sender_store::final_of(qint64 number) const
{
    // Built without scoped(), so the private sender condition does not apply: the mark is read for
    // any document of the company and kind.
    store::declared_query q(who_.db(), traits().table);
    q.select({QStringLiteral("final")}).equal(QStringLiteral("company"), who_.company);
    for (const auto& [column, value] : decl_->scope)
        q.equal(column, value);
    q.equal(traits().number_column, number).limit(1);
    const QVariant v = q.scalar();
    // A missing document and a NULL mark both read "0", so "0" does not prove that the document
    // exists.
    return v.isValid() && !v.isNull() ? QString::number(v.toInt()) : QStringLiteral("0");
}

bool sender_store::has_answered_line(qint64 number) const
{
    // Takes the kind's first line table; the kind must have one, with its code set, since both are
    // used unchecked.
    const referral_lines& lines = document().lines.front();
    // A table name cannot be bound as a parameter, so it is put into the text, while the values
    // are bound. A NULL answer fails the <> test and counts as unanswered, as a blank one does.
    return who_.db()
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND no = ? AND daftar_num = ? AND TRIM(pasokh) <> '' LIMIT 1")
                    .arg(lines.table),
                {who_.company, *lines.code, number})
        .isValid();
}

// An empty refusal means the change may go on. The right is tested first, so a user without it
// costs no query, and a document both final and answered is reported as final. `removing` alters
// the wording only, not the outcome.
sender_refusal sender_store::change_check(qint64 number, bool removing) const
{
    using code = sender_refusal_code;
    if (!who_.allowed(letters::letter_rights::update))
        return {code::no_right, sender_texts::no_right};
    if (final_of(number) == QStringLiteral("1"))
        return {code::final_document, removing ? sender_texts::final_remove : sender_texts::final_save};
    // Answered lines block requests and archive documents alone; for the other kinds they are not
    // looked up.
    if ((kind_ == sender_kind::request || kind_ == sender_kind::archive) && has_answered_line(number))
        return {code::answered, removing ? sender_texts::answered_remove : sender_texts::answered_save};
    return {};
}

// Unlike has_answered_line, counts a line whether or not it has an answer.
bool sender_store::has_line(qint64 number) const
{
    const referral_lines& lines = document().lines.front();
    return who_.db()
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE company = ? AND no = ? AND daftar_num = ? LIMIT 1").arg(lines.table),
                {who_.company, *lines.code, number})
        .isValid();
}

// --- the void mark ------------------------------------------------------------

store::declared_record sender_store::loaded_record(const sender_document& loaded) const
{
    store::declared_record record;
    record.row = loaded.fields;
    // Puts the number back as a number, since document_from may have read its column in another
    // type.
    record.row.set(traits().number_column, loaded.number);
    return record;
}

store::loaded_document sender_store::loaded_document(const sender_document& loaded) const
{
    // An empty result stands for a screen with no stored document behind it.
    if (loaded.number <= 0)
        return {};
    return {decl_, std::make_shared<const store::declared_record>(loaded_record(loaded))};
}

// Saves through a narrow declaration made for this call, with the table, keys, scope and identity
// of the full one but batel as its single owned column. A missing right or an unsaved document is
// refused before the store is touched.
store::save_outcome sender_store::set_void(const sender_document& loaded, bool on)
{
    if (!who_.allowed(letters::letter_rights::update))
        return store::save_outcome::refused(sender_texts::no_right);
    // Refused without a text, so the caller has no message to show.
    if (loaded.number <= 0)
        return store::save_outcome::refused({});
    // Only the mark is written, whatever else was typed; the document must
    // still be the one shown under its number.
    store::register_decl d;
    d.table = decl_->table;
    d.key_columns = decl_->key_columns;
    d.scope = decl_->scope;
    d.owned = {QStringLiteral("batel")};
    // The mark is left out of the comparison with the loaded row, so a difference in batel alone
    // does not count as a change.
    d.uncompared = d.owned;
    d.identity = decl_->identity;
    d.trim = false;
    d.log_module = companies::module_log::automation;
    d.log_save = void_text(kind_);
    d.log_update_word = on ? QStringLiteral("باطل نمودن") : QStringLiteral("عدم باطل");
    d.numbering_scopes = decl_->numbering_scopes;
    // The save below is given an empty row, and this hook fills it with the mark. `on` is copied
    // into the hook.
    d.hooks.check = [on](store::register_store&, const store::declared_row*, store::declared_row& row,
                         const store::answers&) -> std::optional<store::save_outcome> {
        row = store::declared_row{{QStringLiteral("batel"), on ? 1 : 0}};
        return std::nullopt;
    };
    const store::declared_record as_loaded = loaded_record(loaded);
    store::save_outcome out = store::register_store(d, who_).save({}, &as_loaded);
    // Both outcomes mean the stored document is no longer the one on the screen, so they share one
    // message; other outcomes keep theirs.
    if (out.what == store::save_outcome::kind::vanished || out.what == store::save_outcome::kind::changed)
        out.message = sender_texts::changed_meanwhile;
    return out;
}

// --- the delete ---------------------------------------------------------------

QString sender_store::delete_refusal(const sender_document& loaded, int shown_lines) const
{
    const qint64 n = loaded.number;
    // Lines on the screen count even if not stored: shown_lines of 2 refuses the delete without
    // asking the database. With 0 shown, a line stored meanwhile by someone else is still found.
    const bool lines = shown_lines > 0 || has_line(n);
    const bool final = final_of(n) == QStringLiteral("1");
    // The documents of the letter table and the registers tell the lines first.
    if (uses_letter_table(kind_) || is_register_kind(kind_)) {
        // Only the order of the two tests differs between the groups of kinds: a document both
        // final and referred is refused either way, with the referral text here and the final text
        // below.
        if (lines)
            return sender_texts::referred_remove;
        if (final)
            return sender_texts::final_save;
        return {};
    }
    if (final)
        return sender_texts::final_save;
    if (lines)
        return sender_texts::referred_remove;
    return {};
}

// Meant to be called twice: the first call comes back as a question, and the second, with
// sender_answers::remove among the answers, deletes. The refusals are tested again on the second
// call, since the document may have changed while the question was open.
store::save_outcome sender_store::remove(const sender_document& loaded, const store::answers& agreed, int shown_lines)
{
    if (!who_.allowed(letters::letter_rights::remove))
        return store::save_outcome::refused(sender_texts::no_right);
    if (loaded.number <= 0)
        return store::save_outcome::refused({});
    // Inside the lock: the refusals, read from the stored document and the
    // lines on the screen, then the question.
    store::write_hooks call;
    // Captures by reference, which holds because `call` is used only by the remove below, while
    // these arguments still live.
    call.before_remove = [&](store::register_store&,
                             const store::declared_row&) -> std::optional<store::save_outcome> {
        if (const QString why = delete_refusal(loaded, shown_lines); !why.isEmpty())
            return store::save_outcome::refused(why);
        // Asked after the refusals, so nobody is asked to confirm a delete that would then be
        // refused.
        if (!agreed.contains(sender_answers::remove))
            return store::save_outcome::confirm(sender_texts::delete_question, sender_answers::remove);
        return std::nullopt;
    };
    // Uses the full declaration, unlike set_void, and passes the row as the screen loaded it.
    store::save_outcome out = store::register_store(*decl_, who_).remove(loaded_record(loaded), agreed, call);
    if (out.what == store::save_outcome::kind::vanished || out.what == store::save_outcome::kind::changed)
        out.message = sender_texts::changed_meanwhile;
    return out;
}

// --- attachments ----------------------------------------------------------------

store::file_store sender_store::files(qint64 number) const
{
    // The code comes from the document kind's entry for data_public; text that is no number turns
    // into 0.
    const int code = document().code_in(QStringLiteral("data_public")).toInt();
    return store::file_store(who_.db(), {who_.company, code, number, {}, {}, company_scopes()});
}
store::file_store sender_store::answer_files(qint64 number) const
{
    // Code 6 is fixed for every kind here, while files() takes the kind's own; changing it would
    // lose sight of files already stored under it.
    return store::file_store(who_.db(), {who_.company, 6, number, {}, {}, company_scopes()});
}
store::page_store sender_store::pages(qint64 number) const
{
    const QString code = document().code_in(QStringLiteral("pictures"));
    // A kind without a pictures code falls back to 56. The test is for an empty text only, so
    // other text that is no number gives 0, not 56.
    return store::page_store(who_.db(), {who_.company, code.isEmpty() ? 56 : code.toInt(), number, {}, {}, company_scopes()});
}

} // namespace kavon::secretariat
