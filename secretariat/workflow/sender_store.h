#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "database/store/attachment_store.h"
#include "database/store/declared_store.h"
#include "database/store/register_store.h"
#include "database/store/save_outcome.h"
#include "kit/search/search_panel.h"
#include "secretariat/workflow/sender_kinds.h"

namespace kavon::secretariat {

// A document of a sender screen as the screen holds it: its table's
// columns by name (texts as typed, dates as the masked text, the void box
// 0/1). `number` is 0 while a new one is typed.
struct sender_document {
    store::declared_row fields;
    qint64 number = 0;
    QString final_flag = QStringLiteral("0");   // the `final` column as text
    bool voided = false;

    QString text(const QString& column) const { return fields.text(column); }
};

// The voice and note recorded or drawn for the shown document and not yet
// stored: bound with the document's row in its save (empty: none waiting).
struct waiting_media {
    QByteArray voice;   // WAV bytes
    QByteArray note;    // the drawing's image bytes
    bool empty() const { return voice.isEmpty() && note.isEmpty(); }
};

// One filled search tab: the conditions the search panel compiled from its
// plain filters, and the referral recipient / sender picked (blank: none).
struct sender_search {
    std::vector<kit::search_condition> conditions;
    QString line_recipient;
    QString line_sender;
};

// The register of one kind of sender document in the session's company:
// reading within the screen's scope (a request or notice only when the
// user sent it), the save under the numbering lock with its checks, the
// void mark, the delete with every dependent row, the search; every write
// one transaction through the store.
class sender_store {
public:
    sender_store(const store::login& who, sender_kind kind);
    ~sender_store();
    sender_store(const sender_store&) = delete;
    sender_store& operator=(const sender_store&) = delete;

    sender_kind kind() const { return kind_; }
    const sender_spec& spec() const;
    const document_kind& document() const;
    const store::login& who() const { return who_; }
    const store::register_decl& declaration() const;
    std::shared_ptr<const store::register_decl> declaration_ptr() const;

    // --- reading within the scope ------------------------------------------
    std::optional<sender_document> find(qint64 number) const;
    std::optional<qint64> first_number() const;
    std::optional<qint64> last_number() const;
    std::optional<qint64> next_number_after(qint64 number) const;
    std::optional<qint64> number_before(qint64 number) const;
    // The document the screen opens at: `wanted` when it is in the scope,
    // else the last one.
    std::optional<qint64> opening_number(qint64 wanted) const;

    // --- writing ------------------------------------------------------------
    // Saves the document on screen: a new one (number 0) numbered after the
    // company's largest under the numbering lock, a stored one in place
    // (columns the screen does not own keep their values). Voice and note
    // waiting are written with the row. On done `key` holds the number.
    store::save_outcome save(const sender_document& shown, const sender_document* loaded,
                             const waiting_media& media = {}, const store::answers& agreed = {});
    // Why the loaded document may not be deleted; empty: it may.
    QString delete_refusal(const sender_document& loaded) const;
    // Deletes it with every row hanging on it; later numbers move down.
    store::save_outcome remove(const sender_document& loaded, const store::answers& agreed = {});
    // The void box: written and logged at once.
    store::save_outcome set_void(const sender_document& loaded, bool on);
    // Why the document's files, pages, body or media may not change now
    // (final, an answered line, no update right); empty: they may.
    QString change_refusal(qint64 number) const;
    // Any referral line of the document carries an answer.
    bool has_answered_line(qint64 number) const;

    // --- search -------------------------------------------------------------
    static std::vector<kit::filter_decl> search_filters(sender_kind kind);
    // The numbers meeting the search, in the order the steps walk them.
    std::vector<qint64> search_numbers(const sender_search& filter) const;

    // --- attachments ----------------------------------------------------------
    store::file_store files(qint64 number) const;          // the sender's files (request) or the body (drafted)
    store::file_store answer_files(qint64 number) const;   // the recipients' answer files (request)
    store::page_store pages(qint64 number) const;          // scanned pages (request)

private:
    store::login who_;
    sender_kind kind_;
    std::shared_ptr<const store::register_decl> decl_;
};

} // namespace kavon::secretariat
