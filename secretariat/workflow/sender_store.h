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
#include "database/store/store_texts.h"
#include "kit/search/search_panel.h"
#include "secretariat/workflow/sender_kinds.h"

namespace kavon::secretariat {

// Fixed texts of the sender screens' store.
namespace sender_texts {
inline const QString final_save = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
inline const QString final_remove = QStringLiteral(" سند قطعي شده ميباشد .... حذف امكان پذير نيست ");
inline const QString no_date = QStringLiteral(" تاريخ وارد نشده است ....  ثبت امكان پذير نيست");
inline const QString no_subject = QStringLiteral(" موضوع وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_request_text = QStringLiteral(" متن درخواست وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_notice_text = QStringLiteral(" متن پيام وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString answered_save = QStringLiteral(" به يکي از ارجاعات پاسخ داده شده است .... ثبت تغييرات امكان پذير نيست ");
inline const QString answered_remove = QStringLiteral(" به يکي از ارجاعات پاسخ داده شده است .... حذف امكان پذير نيست ");
inline const QString earlier_date = QStringLiteral(" تاريخ سند قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString later_date = QStringLiteral(" تاريخ سند بعدي كوچكتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString before_last =
    QStringLiteral(" تاريخ ثبت از تاريخ آخرين سند ثبت شده كوچكتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
// Archive documents name the neighbours letters.
inline const QString archive_earlier_date =
    QStringLiteral(" تاريخ نامه قبلي بزرگتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString archive_later_date =
    QStringLiteral(" تاريخ نامه بعدي كوچكتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString archive_before_last =
    QStringLiteral(" تاريخ ثبت از تاريخ آخرين نامه ثبت شده كوچكتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. ");
inline const QString vanished_question = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");
inline const QString& changed_meanwhile = store::texts::changed_meanwhile;
inline const QString referred_remove = QStringLiteral(" سند داراي ارجاع ميباشد .... حذف امكان پذير نيست ");
// Fax and e-mail: a line referred locks the header.
inline const QString referred_save =
    QStringLiteral(" به يکي از کاربران ارجاع داده شده است .... ثبت تغييرات امكان پذير نيست ");
inline const QString delete_question = QStringLiteral(
    " توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف كليه كاربران از صفحه سند خارج شده باشند "
    "\r\r سند بطور كامل حذف ميگردد ..... ادامه ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString deleted = QStringLiteral(" حذف شد ");
inline const QString no_such_number = QStringLiteral(" اين شماره سريال وجود ندارد ");
inline const QString no_right = QStringLiteral(" شما مجوز اين عمل را نداريد ");
// A text longer than its column: the box's caption + this + its width +
// the tail.
inline const QString too_long_head = QStringLiteral(" بيش از ");
inline const QString too_long_tail = QStringLiteral(" حرف است ....  ثبت امكان پذير نيست ");
} // namespace sender_texts

// The answer tokens of the store's questions.
namespace sender_answers {
// Save the shown document as a new one: the one loaded was deleted meanwhile.
inline const QString save_as_new = QStringLiteral("sender_save_as_new");
// Delete the document and move the later numbers down.
inline const QString remove = QStringLiteral("sender_remove");
} // namespace sender_answers

// The boxes a refusal puts the focus on (save_outcome::focus).
namespace sender_boxes {
inline const QString date = QStringLiteral("mdate");
inline const QString drafted_date = QStringLiteral("mdaftar_date");
inline const QString subject = QStringLiteral("mmozoh");
inline const QString text = QStringLiteral("mattach");
} // namespace sender_boxes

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
    const sender_traits& traits() const;
    const documents::document_kind& document() const;
    const store::login& who() const { return who_; }
    const store::register_decl& declaration() const;
    std::shared_ptr<const store::register_decl> declaration_ptr() const;

    // --- reading within the scope ------------------------------------------
    // The rows of the screen's scope (the company, the kind, and a request
    // or notice only the user's own): what a search finds and its list
    // shows are read under the same conditions.
    store::declared_query scope_rows() const { return scoped(); }
    std::optional<sender_document> find(qint64 number) const;
    // The document nearest after `number` (`forward`) or before it in the
    // scope, with its row, in one statement (carrying `also` when given);
    // none past the scope's end.
    std::optional<sender_document> find_beyond(qint64 number, bool forward, store::riding_columns* also = nullptr) const;
    std::optional<qint64> first_number() const;
    std::optional<qint64> last_number() const;
    std::optional<qint64> next_number_after(qint64 number) const;
    std::optional<qint64> number_before(qint64 number) const;
    // The document the screen opens at: `wanted` when it is in the scope,
    // else the last one.
    std::optional<qint64> opening_number(qint64 wanted) const;
    // The steps of the whole scope, never wrapping: the nearest after (or
    // before) `from`; at the end `from` itself while it is in the scope;
    // else the last (or first) one; none when the scope is empty.
    std::optional<qint64> step(qint64 from, bool forward) const;
    // The steps along a search list (ascending numbers): the first listed
    // number after (before) `from`, else the list's last (first); none for
    // an empty list. The number may have been deleted since the search:
    // find() then gives nothing and the screen says
    // sender_texts::no_such_number.
    static std::optional<qint64> list_step(const std::vector<qint64>& list, qint64 from, bool forward);
    // What shows after number `removed` was deleted: the one that took its
    // number when in the scope, else the next in the scope, else the last.
    std::optional<qint64> shown_after_delete(qint64 removed) const;
    // Whether the stored document is in the screen's scope.
    bool in_scope(qint64 number) const { return find(number).has_value(); }

    // --- writing ------------------------------------------------------------
    // Saves the document on screen: a new one (number 0) numbered after the
    // company's largest under the numbering lock, a stored one in place
    // (columns the screen does not own keep their values). Voice and note
    // waiting are written with the row. On done `key` holds the number.
    // Fax and e-mail: refused once a line of the document has been
    // referred; lines only typed on the screen do not count.
    store::save_outcome save(const sender_document& shown, const sender_document* loaded,
                             const waiting_media& media = {}, const store::answers& agreed = {});
    // Why the loaded document may not be deleted, in the screen's order
    // (request and notice: final, then lines; drafted letter: lines first);
    // `shown_lines` counts lines on screen not sent yet. Empty: it may.
    QString delete_refusal(const sender_document& loaded, int shown_lines = 0) const;
    // Deletes it with every row hanging on it; later numbers move down.
    // Asks sender_texts::delete_question first (answer
    // sender_answers::remove) once the refusals are passed.
    store::save_outcome remove(const sender_document& loaded, const store::answers& agreed = {}, int shown_lines = 0);
    // The void box: written and logged at once.
    store::save_outcome set_void(const sender_document& loaded, bool on);
    // Why the document's files, pages, body or media may not change now
    // (no update right, final, an answered line of a request); none: they
    // may. `removing`: the texts of a removal.
    sender_refusal change_check(qint64 number, bool removing = false) const;
    // The text of change_check (empty: they may).
    QString change_refusal(qint64 number, bool removing = false) const { return change_check(number, removing).text; }
    // Any referral line of the document carries an answer.
    bool has_answered_line(qint64 number) const;
    // The document has a referral line.
    bool has_line(qint64 number) const;

    // The stored document as the store compares it before a write: what a
    // referral of the shown document hands the referral service as the
    // loaded document (with declaration_ptr() as its register).
    store::declared_record loaded_record(const sender_document& loaded) const;
    // The same with the register, as the document's pages and files carry
    // it; unset for a document never stored.
    store::loaded_document loaded_document(const sender_document& loaded) const;

    // --- search -------------------------------------------------------------
    static std::vector<kit::filter_decl> search_filters(sender_kind kind);
    // The numbers meeting the search, in the order the steps walk them.
    std::vector<qint64> search_numbers(const sender_search& filter) const;

    // --- attachments ----------------------------------------------------------
    store::file_store files(qint64 number) const;          // the sender's files (request) or the body (drafted)
    store::file_store answer_files(qint64 number) const;   // the recipients' answer files (request)
    store::page_store pages(qint64 number) const;          // scanned pages (request)

private:
    std::shared_ptr<const store::register_decl> declare();
    store::declared_query scoped() const;
    std::optional<store::save_outcome> checks(const store::declared_row* stored, const sender_document& shown,
                                              bool adding) const;
    std::optional<store::save_outcome> too_long(const sender_document& shown) const;
    store::declared_row written_row(const sender_document& shown, bool adding) const;
    void write_media(qint64 number, const waiting_media& media) const;
    // The kind's numbering scope with the company: pages and files take it
    // first, as every write of the register does.
    std::vector<store::scope_lock> company_scopes() const;
    QString final_of(qint64 number) const;

    store::login who_;
    sender_kind kind_;
    std::shared_ptr<const store::register_decl> decl_;
};

} // namespace kavon::secretariat
