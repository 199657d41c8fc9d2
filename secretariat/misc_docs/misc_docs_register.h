#pragma once
#include <QString>
#include <memory>

#include "database/store/attachment_store.h"
#include "database/store/register_store.h"

namespace kavon::documents {
struct document_kind;
} // namespace kavon::documents

namespace kavon::secretariat {

// Fixed texts of the miscellaneous documents.
namespace misc_doc_texts {
// The log texts of a save and of a delete, before the number (the delete's
// with a leading blank).
inline const QString audit_save = QStringLiteral("کاونخانه اسناد متفرقه به شماره سند ");
inline const QString audit_remove = QStringLiteral(" کاونخانه اسناد متفرقه به شماره سند ");
} // namespace misc_doc_texts

// The miscellaneous documents are the letter table's rows of the archive
// kind (`no_sanad` 4): the automation's archive register keeps the same
// rows, with pages of its own beside these (kind 55 beside 23) and its
// referral lines, cartable items, voices and notes.
const documents::document_kind& misc_doc_kind();

// The register of the miscellaneous documents in a company: numbered after
// the largest of the kind under the kind's lock; a save writes its seven
// columns in place, so what the archive register gave the row (its title,
// its marks, `final_final`) stays; a final document is neither saved nor
// deleted, read inside the transaction; a document with referral lines is
// not deleted; a delete takes every row hanging on the number with it and
// moves the later documents down. Every write logs to the automation's log.
std::shared_ptr<const store::register_decl> misc_docs_register();

// Why document `number` may not be deleted now: it has referral lines, it
// is final; empty: it may. Read inside the delete's transaction as well.
QString misc_doc_delete_refusal(connection& conn, short company, qint64 number);

// Why the pages and files of document `number` may not change now: no
// right, no such document (gone meanwhile), final; empty: they may. Inside
// a write's transaction (`inside_write`) it takes the kind's lock first.
QString misc_doc_change_refusal(const store::login& who, qint64 number, bool inside_write = false);

// The document's scanned pages (kind 23) and attached files (kind 4).
store::attachment_owner misc_doc_pages(short company, qint64 number);
store::attachment_owner misc_doc_files(short company, qint64 number);

} // namespace kavon::secretariat
