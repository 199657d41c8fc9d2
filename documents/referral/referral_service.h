#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "database/empty_date.h"
#include "database/store/register_store.h"
#include "documents/kinds/document_kinds.h"
#include "documents/numbering/document_numbering.h"

namespace kavon {
class connection;
}

namespace kavon::documents {

// Who acts: the logged-in user of the company and the session's date. The
// rows an action writes are dated by one reading of the server's clock.
struct referral_actor {
    short company = 1;
    int user_serial = 0;
    QString user_name;
    QString today;   // Persian date "yyyy/mm/dd" of the session
};

// The store login of an actor: its connection, company and user, every
// right (the caller checked the action's right).
store::login login_of(connection& conn, const referral_actor& actor);

// Fixed texts of referrals and the cartable.
namespace referral_texts {
inline const QString default_action = QStringLiteral("ارسال جهت اطلاع");
inline const QString normal = QStringLiteral("عادي");
inline const QString urgent = QStringLiteral("فوري");
inline const QString seen = QStringLiteral("رويت شد");
inline const QString reply_code = QStringLiteral("0");
inline const QString rerefer_word = QStringLiteral("ارجاع مجدد");
inline const QString seen_word = QStringLiteral("پاسخ ارجاع");
inline const QString seen_joiner = QStringLiteral(" ارجاع شده از ");
inline const QString void_refer = QStringLiteral("سند باطل شده است ....  امکان ارجاع آن وجود ندارد ");
inline const QString void_rerefer = QStringLiteral("سند باطل شده است ....  امکان ارجاع مجدد آن وجود ندارد ");
// "خطا در خط " + line number from 1 + carriage return + recipient_missing
inline const QString line_error = QStringLiteral("خطا در خط ");
inline const QString recipient_missing = QStringLiteral(" گيرنده بايد وارد گردد ");
inline const QString blank_answer = QStringLiteral(" متن پاسخ وارد نشده است ....  ثبت امكان پذير نيست");
inline const QString answered_no_answer = QStringLiteral(" ارجاع داراي پاسخ ميباشد .... ثبت امكان پذير نيست ");
inline const QString answered_no_delete = QStringLiteral(" ارجاع داراي پاسخ ميباشد .... حذف امكان پذير نيست ");
inline const QString item_gone = QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است ");
inline const QString answered_pages_save = QStringLiteral(" به يکي از ارجاعات پاسخ داده شده است .... ذخيره امكان پذير نيست ");
inline const QString answered_pages_delete = QStringLiteral(" به يکي از ارجاعات پاسخ داده شده است .... حذف امكان پذير نيست ");
// The answer of an item by a user who is neither its recipient nor the
// substitute of the recipient's post.
inline const QString not_recipient = QStringLiteral(" اين ارجاع براي شما ارسال نشده است .... ثبت امكان پذير نيست ");
// A line whose recipient the sender may not refer this kind to: line error +
// line number from 1 + carriage return + this text.
inline const QString recipient_invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
// The document is no longer the one shown (deleted, renumbered, changed) or
// there is none under the number: the letter save's text for a letter
// changed meanwhile.
inline const QString& document_stale = numbering_texts::changed;
// Re-referral lines of a fax or an e-mail carry no file.
inline const QString no_file_ticked = QStringLiteral(" انتخابي صورت نگرفته است براي ارجاع مجدد بايد رديفي انتخاب گردد ");
// The document was finalised: nothing more is stored with it.
inline const QString document_final = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
// The log word of the row an item view writes each time it opens.
inline const QString seen_row = QStringLiteral("رويت");
// Closing or leaving a document whose referral grid holds lines not yet
// referred (a save keeps them apart; only the referral writes them).
inline const QString lines_not_referred_question =
    QStringLiteral(" رديفهايي که ارجاع نشده اند ارجاع نميگردند . آيا از ارجاع آنها صرفنظر ميكنيد ..... ادامه ");
} // namespace referral_texts

// One referral line as a document screen holds it.
struct referral_line {
    int radif = -1;       // the stored line number; -1 for a line not stored yet
    QString recipient;    // the post's name
    QString action;       // blank: "ارسال جهت اطلاع"
    QString priority;     // blank: "عادي"
    QString date;         // referral date; blank: today
    QString sender;       // blank: the user
    bool sent = false;    // stored lines are never sent again
    // Fax and e-mail: the document's files (their numbers) the line carries;
    // each gets its own per-file referral row.
    std::vector<int> files;
};

// A stored line as a document screen shows it again.
struct stored_line {
    referral_line line;   // radif, recipient, action, priority, date, sender; sent
    QString answer;       // the recipient's answer ('' while unanswered)
    qint64 inbox = 0;     // its cartable item
    bool has_voice = false;   // a voice with bytes is stored for the line
    bool has_note = false;    // a note with bytes is stored for the line
    QString sent_at;      // date and time sent
    QString answered_at;  // date and time of the answer
    QString answered_by;  // the user who answered
    QString status;       // the line's status as stored
    QString return_date;  // answer date
    // An answered line of a table that keeps the answer's approval (`ok`):
    // approved or not; unset while unanswered or where no approval is kept.
    std::optional<bool> approved;
};

struct refer_request {
    const document_kind* kind = nullptr;
    QString line_table;   // "arja" or "copy"; empty: the kind's first line table
    qint64 number = 0;    // the document's number
    QString subject;
    std::vector<referral_line> lines;
    // The document as its screen loaded it and the register that writes it:
    // the referral holds that register's locks and is refused when the
    // document under `number` is no longer the one loaded (deleted,
    // renumbered, changed). Unset: the kind's own document row under
    // `number` must be there, under the locks of the kind's numbering.
    std::shared_ptr<const store::register_decl> document_register{};
    store::declared_record loaded_document{};
    // The sentence of each line's log row, followed by the number, the line
    // table's joiner and the recipient; empty: the kind's own words.
    QString refer_log{};
    // Asked under the document's locks, after the void check and before the
    // recipient rule, when there is a line to send; a text refuses the
    // referral and nothing is written (an archive document whose stored
    // file went meanwhile). Unset: nothing more is asked.
    std::function<QString()> check_locked{};
};

struct referral_outcome {
    bool done = false;
    QString refusal;                 // the message when not done
    bool stale = false;              // refused: the document is not the one shown; the screen reloads
    std::vector<qint64> serials;     // cartable items written, in line order
    std::vector<int> radifs;         // their line numbers
    qint64 reply_serial = 0;         // ANSWER: the reply message
};

// A cartable item as stored.
struct cartable_item {
    qint64 serial = 0;
    qint64 sanad = 0;
    int radif = 0;
    QString no;
    QString girandeh;
    QString faras;
    QString pasokh;
    QString mozoh;
    QString status;
    QString olaviat;
};

// A file stored with an answer, inside the answer's transaction.
struct answer_file {
    QString store = QStringLiteral("data_public");
    QString code;          // the kind's code in that store ("6": the answer files of a workflow request)
    int radif = -1;        // -1: after the document's largest, taken under the lock; else replaces that row
    QString desc;
    QString path;
    QByteArray bytes;
};

// An answer, in one transaction under the locks of the item's document:
// the answer onto the item and its line, the per-file answers, the reply
// message (unless `reply` is false), the re-referrals with their per-file
// rows, the line's voice and note, the files, and the log row, each text
// from the registry's sentences of the item's line table.
struct answer_request {
    qint64 serial = 0;                       // the item answered
    QString answer;
    std::vector<referral_line> re_referrals; // sent after the answer (referral lines only)
    std::optional<QByteArray> voice;         // replaces the line's voice row
    std::optional<QByteArray> note;          // replaces the line's note row
    // false: the item is only confirmed, no reply goes back (a pay slip).
    bool reply = true;
    // Files stored with the answer (a workflow request's answer files, a
    // drafted letter's body).
    std::vector<answer_file> files{};
    // Fax and e-mail: the answer of each carried file, by file number, onto
    // that file's own per-file row (an empty text stores an empty answer);
    // files not named keep theirs.
    std::map<int, QString> file_answers{};
    // Asked under the document's locks before anything is written; a text
    // refuses the answer (a drafted letter finalised meanwhile).
    std::function<QString()> check_locked{};
    // The document the item was shown on (its number); when given, an
    // item now on another document is refused as changed meanwhile.
    std::optional<qint64> document{};
    // A business document's approval (true) or rejection (false), stored
    // on the referral line as its `ok`; unset: the line's mark stays.
    std::optional<bool> ok{};
    // The writes of the answering screen's own (a request's approval),
    // inside the answer's transaction under the document's locks, after
    // `check_locked` and the answer itself, before the log row: a throw
    // rolls everything back. Unset: nothing more is written.
    std::function<void(connection& conn, const cartable_item& item)> write_locked{};
    // A module's activity log (a table) that gets the answer's log row too,
    // with the same moment and text; empty: the automation's log alone.
    QString also_log_to{};
};

// The referral and cartable service: every document kind refers, answers
// and deletes through it. Each action is one transaction (joining the
// caller's when one is open); refusals change nothing.
class referral_service {
public:
    referral_service(connection& conn, referral_actor actor,
                     const document_kinds& kinds = document_kinds::registry());

    // REFER: sends the unsent lines of one document. Each line gets a
    // referral row, a cartable item and a log row; the items' serials are
    // consecutive after the company's largest, taken under its lock. A line
    // keeps its stored number; a new line takes the document's largest plus
    // one. One transaction under the document's locks, its dates and times
    // from one reading of the server's clock. Refused, nothing written, for
    // a line without recipient, a void document, the request's own
    // `check_locked`, a recipient the user may not refer the kind to (the
    // recipient rule), and a document that is not there or not the one
    // shown (`stale`).
    referral_outcome refer(const refer_request& request);

    // SEEN: marks an unanswered item of kind 0, 7 or 9 as seen by the user;
    // kind 7 also marks its referral row and logs. Seen from the substitute
    // list (`for_substitute`), the referral row keeps its answerer. An answer
    // given meanwhile stays. False when nothing was marked.
    bool seen(qint64 serial, bool for_substitute = false);

    // ANSWER: the answer onto an unanswered item and its referral line, the
    // per-file answers, the reply message to the sender (numbered first),
    // re-referrals after the document's largest line, the line's voice and
    // note, the files and a log row, under the locks of the item's
    // document. Only the item's recipient or the substitute named by the
    // recipient's post answers; re-referrals follow the recipient rule as
    // REFER does. Refused, nothing written: a blank answer (the line
    // table's own text), an item gone or answered meanwhile, a stranger,
    // re-referral of a void document, a line without recipient, fax and
    // e-mail lines without a file, a recipient outside the rule, then
    // `check_locked`. A failing statement throws db_error and keeps nothing.
    referral_outcome answer(const answer_request& request);

    // SEEN ROW: the log row "رويت" an item view writes each time it opens,
    // on its own, also when the document is gone: the line table's seen
    // sentence (empty `line_table`: the kind's first) with the number and
    // the sender, dated by the server.
    void log_seen(const document_kind& kind, const QString& line_table, qint64 number, const QString& sender);
    // The refusal of a blank answer on an item of `kind` brought by
    // `line_table` ("" for a kind without line tables); the common text
    // when the registry names none.
    static QString blank_refusal(const document_kind* kind, const QString& line_table);

    // The sender withdraws a sent item with its referral rows, only while it
    // is unanswered. Messages, notebook reminders, pay slips, drafted
    // letters, contracts and unknown kinds stay in place: not done, no
    // refusal. With `shown_document` (the document the item was shown
    // on), an item now on another document is refused as changed
    // meanwhile. Under the scope lock of the item's document.
    referral_outcome delete_sent_item(qint64 serial, std::optional<qint64> shown_document = std::nullopt);

    // The lines of a new document, in the caller's open transaction under
    // the document's locks, once its row is written (send_document): REFER's
    // rows per line with `refer_log` (empty: the kind's words) and the
    // server stamp `stamp`, the serials after the company's largest; the
    // referral rows' answer date is the blank date, as the item's.
    // Throws std::invalid_argument for a kind without referral lines; the
    // lines must have passed line_refusal.
    referral_outcome send_new_lines(const document_kind& kind, qint64 number, const QString& subject,
                                    const std::vector<referral_line>& lines, const QString& refer_log,
                                    const QString& stamp);
    // Why unsent lines may not be sent: a line without recipient, then a
    // recipient outside the recipient rule for the kind's post text (the
    // rule read once for the batch); empty when they may. `kind_text`, when
    // given, stands for the kind's post text (empty: every post in use that
    // the user's units allow).
    QString line_refusal(const document_kind& kind, const std::vector<referral_line>& lines,
                         const std::optional<QString>& kind_text = std::nullopt);
    static QString missing_recipient(const std::vector<referral_line>& lines);

    std::optional<cartable_item> item(qint64 serial);

    // The stored lines of one document's line table ("arja" or "copy";
    // empty: the kind's first), by line number.
    std::vector<stored_line> stored_lines(const document_kind& kind, const QString& line_table, qint64 number);
    // The recipient's voice ("Data_wav") or note ("Data_sign") of a line, as
    // bytes; empty when there is none.
    QByteArray line_media(const document_kind& kind, const QString& line_table, const QString& store, qint64 number,
                          int radif);

    // LOCKS.
    bool document_void(const document_kind& kind, qint64 number);
    // Whether the document is final (`final` or, where the register has
    // it, `final_final` 1); for an answer's check_locked, read there under
    // the document's locks.
    bool document_final(const document_kind& kind, qint64 number);
    bool has_lines(const document_kind& kind, qint64 number);           // a document with lines is not deleted
    bool has_answered_line(const document_kind& kind, qint64 number);   // pages and files locked
    static bool line_removable(const referral_lines& lines, const QString& line_status);
    static bool item_deletable(const cartable_item& item);

    // Whether the user may answer the item: its recipient, or the
    // substitute the recipient's post names.
    bool may_answer(const cartable_item& item);

private:
    using document_work = std::function<std::optional<store::save_outcome>(const store::declared_row* stored)>;
    // Runs `work` as one write under the locks of document `number` of
    // `kind` (the screen's register when `shown` brings one), once the
    // document is known to be there and, for a screen's, to be the one it
    // loaded; a kind without documents of its own takes no document lock.
    store::save_outcome under_document(const document_kind& kind, qint64 number, const refer_request* shown,
                                       const document_work& work);
    store::login who() const;
    // The first unsent line the user may not send to; -1 when none.
    int refused_recipient(const document_kind& kind, const std::vector<referral_line>& lines,
                          const std::optional<QString>& kind_text = std::nullopt);
    // The log text of a line sent, from its recipient.
    using line_log = std::function<QString(const QString& recipient)>;
    void send_lines(const document_kind& kind, const referral_lines& lines, qint64 number, const QString& subject,
                    const std::vector<referral_line>& lines_in, const QString& log_word, const line_log& log_text,
                    const QString& stamp, referral_outcome& out, const QString& line_return_date = {});
    // Columns of the document row (a sentence's, the void or final marks);
    // empty values when the document is gone.
    QVariantMap document_values(const document_kind& kind, qint64 number, const QStringList& columns);
    // Inside the answer's transaction: its files.
    void store_files(const std::vector<answer_file>& files, qint64 number);
    // The steps of an answer, in their order, each inside its transaction
    // (referral_answer.cpp); a refusal throws and rolls the answer back.
    struct answer_work;
    cartable_item answered_item(const answer_request& request, const document_kind* kind);
    void check_re_referrals(const answer_work& w);
    store::declared_query item_lines(const answer_work& w) const;
    void answer_line(const answer_work& w);
    void answer_files(const answer_work& w);
    void answer_item(const answer_work& w);
    void send_reply(const answer_work& w, referral_outcome& out);
    void refer_again(const answer_work& w, referral_outcome& out);
    void store_answer_media(const answer_work& w);
    void log_answer(const answer_work& w);
    int largest_radif(const referral_lines& lines, qint64 number);
    QString where_lines(const referral_lines& lines) const;
    void log(const QString& stamp, const QString& amal, const QString& attach);
    void replace_media(const document_kind& kind, const QString& store, qint64 number, int no, int radif,
                       const QByteArray& bytes, const QString& path);

    connection& conn_;
    referral_actor actor_;
    const document_kinds& kinds_;
    qint64 next_serial_ = 0;
};

// ALARM, once a minute: the tick counter of the session (step 1-2 of the
// check). True when this tick checks the cartable; an interval of 0 never does.
bool alarm_tick(short& tick_count, short interval_minutes);

// The cartable check of the alarm: the user's one active post decides
// whether only urgent items count; true when an unanswered item waits.
// False when the user has no active post or more than one.
bool alarm_waiting(connection& conn, short company, const QString& user_name);

} // namespace kavon::documents
