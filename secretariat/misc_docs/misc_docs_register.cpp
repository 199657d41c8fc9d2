/*
 * Holds the storage rules for miscellaneous documents, which are the rows of kavon_sanad with
 * no_sanad 4. misc_docs_register() declares the columns, locks and hooks that saving and deleting
 * go through, while the two refusal functions give the reason a change or a delete is not allowed,
 * or an empty string. The screen calls them for an early answer, and they are called again within
 * the write, where the answer counts. The attachment owners carry the same numbering locks as the
 * register.
 */
#include "secretariat/misc_docs/misc_docs_register.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/module_log.h"
#include "documents/kinds/document_kinds.h"
#include "secretariat/letters/letter_store.h"
#include "database/store/register_locks.h"
#include "documents/numbering/document_numbering.h"
#include "secretariat/workflow/sender_store.h"

namespace kavon::secretariat {

using namespace kavon::documents;

namespace {

const QString number_column = QStringLiteral("daftar_num");

// The kind's code of a store, checked against the registry: the pages of
// this register are the kind's second page code, beside the archive's own.
int declared_code(const QString& store, const QString& code)
{
    // A code missing from the registry raises an error, so no page is stored under a code the kind
    // does not declare. The text "23", once found, is returned as the number 23.
    for (const store_code& c : misc_doc_kind().codes)
        if (c.store == store && c.code == code)
            return code.toInt();
    throw db_error(-43, QStringLiteral("misc_docs"),
                   QStringLiteral("the archive kind holds no code %1 in %2").arg(code, store));
}

// The kind's `final` of document `number` (0 when it is gone).
bool is_final(connection& conn, short company, qint64 number)
{
    // Company, no_sanad and number together pick the row; the same number may exist under another
    // company. A missing row gives an empty value, which converts to 0 and so reads as not final.
    store::declared_query q(conn, QStringLiteral("kavon_sanad"));
    q.select({QStringLiteral("final")})
        .equal(QStringLiteral("company"), company)
        .equal(QStringLiteral("no_sanad"), 4)
        .equal(number_column, number)
        .limit(1);
    return q.scalar().toInt() == 1;
}

bool has_referral(connection& conn, short company, qint64 number)
{
    // The kind must declare at least one set of referral lines, because front() on an empty list
    // is undefined. The code is optional, and without it every line of that company and number
    // counts.
    const referral_lines& lines = misc_doc_kind().lines.front();
    store::declared_query q(conn, lines.table);
    q.equal(QStringLiteral("company"), company).equal(number_column, number);
    if (lines.code)
        q.equal(QStringLiteral("no"), *lines.code);
    return q.exists();
}

} // namespace

const document_kind& misc_doc_kind()
{
    return document_kinds::registry().kind(QStringLiteral("archive"));
}

QString misc_doc_delete_refusal(connection& conn, short company, qint64 number)
{
    // The referral is tested first, so a document that is both referred and final is refused with
    // the referral text.
    if (has_referral(conn, company, number))
        return sender_texts::referred_remove;
    if (is_final(conn, company, number))
        return sender_texts::final_remove;
    return {};
}

QString misc_doc_change_refusal(const store::login& who, qint64 number, bool inside_write)
{
    if (!who.allowed(letters::letter_rights::secretariat_update))
        return sender_texts::no_right;
    connection& conn = who.db();
    // The lock comes before the reads below; taken after them, another session could finalise or
    // renumber the document between the answer and the write. Pass true only from within a
    // transaction.
    if (inside_write)
        store::lock_numbering(conn, *misc_docs_register(), who.company);
    store::declared_query q(conn, QStringLiteral("kavon_sanad"));
    q.equal(QStringLiteral("company"), who.company).equal(QStringLiteral("no_sanad"), 4).equal(number_column, number);
    // A number of 0 or less is refused without running the query, with the same text as a document
    // that has disappeared.
    if (number <= 0 || !q.exists())
        return sender_texts::changed_meanwhile;
    if (is_final(conn, who.company, number))
        return sender_texts::final_save;
    return {};
}

store::attachment_owner misc_doc_pages(short company, qint64 number)
{
    // The page code is named outright because the kind has more than one in this store; the files
    // below take theirs from code_in().
    return {company, declared_code(QStringLiteral("pictures"), QStringLiteral("23")), number, {}, {},
            store::numbering_locks(*misc_docs_register(), company)};
}

store::attachment_owner misc_doc_files(short company, qint64 number)
{
    return {company, misc_doc_kind().code_in(QStringLiteral("data_public")).toInt(), number, {}, {},
            store::numbering_locks(*misc_docs_register(), company)};
}

std::shared_ptr<const store::register_decl> misc_docs_register()
{
    // Built once, on the first call, and shared as const from then on, so hooks must keep no state
    // of a single save or delete.
    static const std::shared_ptr<const store::register_decl> declared = [] {
        auto d = std::make_shared<store::register_decl>();
        d->table = QStringLiteral("kavon_sanad");
        d->key_columns = {number_column};
        // The scope keeps this register to its own rows of the table and has to agree with the 4
        // written out in the queries above.
        d->scope = {{QStringLiteral("no_sanad"), 4}};
        // The seven columns of the screen and the number; the archive's
        // title, marks and flags on the same row keep their values.
        d->owned = {number_column,
                    QStringLiteral("daftar_date"),
                    QStringLiteral("mozoh"),
                    QStringLiteral("tabag"),
                    QStringLiteral("olaviat"),
                    QStringLiteral("baygan_date"),
                    QStringLiteral("baygan_place"),
                    QStringLiteral("attach")};
        // Another document moved onto the number shows another date.
        d->identity = {QStringLiteral("daftar_date")};
        // The dates keep their mask.
        d->untrimmed = {QStringLiteral("daftar_date"), QStringLiteral("baygan_date")};
        d->number = {number_column};
        d->log_module = companies::module_log::automation;
        d->log_save = misc_doc_texts::audit_save;
        d->log_remove = misc_doc_texts::audit_remove;

        // The archive register and the numbering hold the kind's lock, first.
        d->numbering_scopes = {scope_lock_of(misc_doc_kind())};
        // Runs on the record to be saved: a blank date is replaced by empty_date_text, so both
        // date columns hold one form of "no date". Being listed as untrimmed, they keep the spaces
        // in it.
        d->hooks.prepare = [](store::register_store&, store::declared_record& record, const store::declared_record*) {
            for (const QString& c : {QStringLiteral("daftar_date"), QStringLiteral("baygan_date")})
                if (is_blank_date(record.row.text(c)))
                    record.row.set(c, empty_date_text);
        };
        // With no stored row there is nothing that could be final, and only the right is checked.
        // Returning nullopt lets the save go on.
        d->hooks.check = [](store::register_store& rs, const store::declared_row* stored, store::declared_row&,
                            const store::answers&) -> std::optional<store::save_outcome> {
            if (!rs.who().allowed(letters::letter_rights::secretariat_update))
                return store::save_outcome::refused(sender_texts::no_right);
            // Finalised meanwhile too: read under the lock.
            if (stored && stored->text(QStringLiteral("final")).trimmed().toInt() == 1)
                return store::save_outcome::refused(sender_texts::final_save);
            return std::nullopt;
        };
        d->hooks.before_remove = [](store::register_store& rs,
                                    const store::declared_row& stored) -> std::optional<store::save_outcome> {
            if (!rs.who().allowed(letters::letter_rights::secretariat_update))
                return store::save_outcome::refused(sender_texts::no_right);
            // The number is taken from the stored row, and the referral and final marks are read
            // again here because either may have changed since the screen asked its question.
            if (const QString why =
                    misc_doc_delete_refusal(rs.conn(), rs.who().company, stored.value(number_column).toLongLong());
                !why.isEmpty())
                return store::save_outcome::refused(why);
            return std::nullopt;
        };
        // The numbering removes the document with every row of the kind
        // hanging on its number and moves the later ones down.
        d->hooks.erase = [](store::register_store& rs, const store::declared_row& stored) {
            return erase_document(rs, misc_doc_kind(), stored);
        };
        return d;
    }();
    return declared;
}

} // namespace kavon::secretariat
