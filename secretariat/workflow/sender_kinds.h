#pragma once
#include <QString>

namespace kavon::documents {
struct document_kind;
} // namespace kavon::documents

namespace kavon::secretariat {

// The documents a user writes or registers and refers himself: workflow
// requests (`kavon_auto_car`), notices (`kavon_auto_payam`), drafted letters
// (`kavon_sanad` rows of kind 5) and the fax and e-mail registers
// (`kavon_auto_fax`, `kavon_auto_email`) and the archive documents
// (`kavon_sanad` rows of kind 4). Requests and notices are private
// to their sender; the others are shared by every user of the company.
enum class sender_kind { request, notice, drafted, fax, email, archive };

// The fax and e-mail registers: twins over their own tables.
inline bool is_register_kind(sender_kind kind) { return kind == sender_kind::fax || kind == sender_kind::email; }

// Drafted letters and archive documents: rows of the letter table.
inline bool uses_letter_table(sender_kind kind) { return kind == sender_kind::drafted || kind == sender_kind::archive; }

// Why a sender document's files, pages, body or media may not change now;
// callers decide by the code, never by the text.
enum class sender_refusal_code {
    none,             // they may change
    no_right,         // no update right
    final_document,   // the document is final
    answered,         // a referral line of a request or archive document is answered
    referred,         // a fax or e-mail document has referral lines
    gone,             // the document is gone from its number meanwhile
    not_saved,        // the document was never saved
};

// A refusal: its code and the text shown (empty with `none`).
struct sender_refusal {
    sender_refusal_code code = sender_refusal_code::none;
    QString text;

    bool refused() const { return code != sender_refusal_code::none; }
};

// What tells the kinds apart where they are stored and shown.
struct sender_traits {
    sender_kind kind;
    QString form_name;        // the screen's name, also the opener's
    QString caption;
    QString document_kind;    // its name in the document-kind registry
    QString table;            // its own rows
    QString number_column;    // `serial` / `daftar_num`
    QString date_column;      // `date` / `daftar_date`
    bool private_to_sender;   // confined to `faras` = the user
};

const sender_traits& sender_traits_of(sender_kind kind);
// The traits of a screen name; null when it names no sender screen.
const sender_traits* sender_traits_named(const QString& form_name);
// The registry's kind of the document.
const documents::document_kind& sender_document_kind(sender_kind kind);

} // namespace kavon::secretariat
