#pragma once
// The rules of a document view, without widgets: what it reads when it opens,
// whether the seen row is written and the answer is open, the answer with
// its refusals, the histories and where a link leads.
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "database/db_error.h"
#include "database/store/declared_store.h"
#include "documents/cartable/captured_item.h"
#include "documents/item_views/document_view_decl.h"
#include "documents/referral/referral_service.h"

namespace kavon::documents {

namespace view_texts {
inline const QString answer_question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString approve = QStringLiteral("تاييد سند");
inline const QString reject = QStringLiteral("عدم تاييد سند");
inline const QString approved_text = QStringLiteral("سند تاييد شد");
inline const QString save_and_close = QStringLiteral("ذخيره و خروج");
inline const QString answerer = QStringLiteral("پاسخ گيرنده");
inline const QString no_choice =
    QStringLiteral(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد ") + u'\r' + u'\r' + QStringLiteral("  ثبت امكان پذير نيست");
inline const QString no_text =
    QStringLiteral(" متن پاسخ وارد نشده است ") + u'\r' + u'\r' + QStringLiteral("  ثبت امكان پذير نيست");
inline const QString missing_head = QStringLiteral(" شماره سند ");
inline const QString missing_tail = QStringLiteral(" وجود ندارد ");
inline const QString link_missing = QStringLiteral(" اين شماره سند وجود ندارد ");
inline const QString card_missing = QStringLiteral(" اين شماره کارت توليد وجود ندارد ");
inline const QString no_view_right = QStringLiteral(" رويت سند امكان پذير نيست ") + u'\r' + u'\r'
    + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
inline const QString flag_gone = QStringLiteral(" اين شماره سند وجود ندارد ");
inline const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
} // namespace view_texts

// The answer's longest text, as the referral rows hold it.
inline constexpr int answer_longest = 500;

// What came of an answer.
struct view_answer {
    bool written = false;     // stored and committed
    bool closes = false;      // the view closes (written, refused for another item, or failed)
    QString message;          // said first; empty: nothing
    std::optional<db_error> failure;   // rolled back: reported, then the view closes
    QString answer;           // the stored answer
};

// Where a link comes to.
struct view_link_result {
    QString message;          // said, nothing opens
    QString form;             // the view to open; empty: none
    qint64 key = 0;
};

// What came of a flag's correction: written, or the box goes back with
// the message (the document is gone) or the failure reported.
struct view_flag_result {
    bool written = false;
    QString message;
    std::optional<db_error> failure;
};

// An amount of a request line as two decimals, rounded as asked; the
// value's own text is rounded, never a double. Not a number: 0.
QString two_decimals(const QVariant& value, rounding round);

// A change-history row.
struct view_change_row {
    QString carbar;
    QString amal;
    QString datetime;
};

class document_view_rules {
public:
    // `may_view_documents`: the session's right to view documents (links).
    document_view_rules(const document_view_decl& decl, connection& conn, referral_actor actor,
                        bool may_view_documents);
    virtual ~document_view_rules() = default;

    // Opens the document of `key` for the cartable item (none: opened by a
    // link or the menu): the settings rows, made when missing; the document;
    // the seen row and the answer's state. The message when the document is
    // missing and the view says so; empty otherwise.
    QString open(const std::optional<captured_item>& item, qint64 key);

    const document_view_decl& decl() const { return decl_; }
    const document_kind& kind() const;
    // The kind text an item of this view's documents carries.
    QString kind_text() const;
    const shown_document& document() const { return document_; }
    const std::optional<captured_item>& item() const { return item_; }
    qint64 key() const { return key_; }
    // The settings row of a table of the descriptor (empty when not declared).
    store::declared_row settings(const QString& table) const;
    // The item is of this kind and for the document shown.
    bool item_matches() const;
    bool seen_written() const { return seen_written_; }
    bool answer_enabled() const { return answer_enabled_; }
    // The earlier answer of an item opened from the answered or the sent list.
    QString earlier_answer() const;

    // The answer, once the user confirmed it; a request approver writes
    // `lines` (the view's lines as shown; none: the document's).
    view_answer answer(bool approved, bool rejected, const QString& text,
                       const std::vector<kit::field_row>* lines = nullptr);

    // Writes the flag's column of the shown document: 1 ticked, 0 cleared.
    // Refused without the flag's right, and for a document shown in place
    // of the one asked for.
    view_flag_result correct_flag(const view_flag& flag, bool ticked);
    // The flag may be corrected: the asked document shown and the right held.
    bool flag_open(const view_flag& flag) const;

    // The rows of the change history, oldest first; none without a store.
    std::vector<view_change_row> change_history();

    // Where the link leads from `row` (the header, else the current line).
    view_link_result follow(const view_link& link, const kit::field_row& row);

    connection& conn() const { return conn_; }
    const referral_actor& actor() const { return actor_; }

private:
    void read_settings();

    const document_view_decl& decl_;
    connection& conn_;
    referral_actor actor_;
    bool may_view_;
    std::optional<captured_item> item_;
    qint64 key_ = 0;
    shown_document document_;
    std::map<QString, store::declared_row> settings_;
    bool seen_written_ = false;
    bool answer_enabled_ = false;
};

} // namespace kavon::documents
