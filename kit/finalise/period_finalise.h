#pragma once
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "database/module_log.h"
#include "database/next_number.h"
#include "database/store/period_run.h"
#include "database/store/register_store.h"  // store::login
#include "database/store/save_outcome.h"

namespace kavon::store {
struct kept_sums;
}

namespace kavon::kit {


// Fixed texts of every finalise dialog.
namespace finalise_texts {
inline const QString range_reversed =
    QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") + QStringLiteral("\r\r") + QStringLiteral(" لطفا تصحيح نماييد ");
// The same over a range of text codes.
inline const QString code_range_reversed =
    QStringLiteral(" خطا : شماره ابتدا از شماره انتها بزرگتر است ") + QStringLiteral("\r\r") + QStringLiteral(" لطفا تصحيح نماييد ");
inline const QString question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه");
inline const QString done = QStringLiteral(" قطعي نمودن انجام گرديد ");
inline const QString amal = QStringLiteral("قطعي نمودن");
inline const QString range_between = QStringLiteral(" تا تاريخ ");
inline const QString no_right = QStringLiteral(" شما مجوز اين عمل را نداريد ");
inline const QString from_label = QStringLiteral("اسناد از تاريخ ثبت");
inline const QString to_label = QStringLiteral(" تا تاريخ ثبت ");
inline const QString to_tail = QStringLiteral("قطعي گردند");
inline const QString help_button = QStringLiteral("راهنماي نرم افزار");
inline const QString ok_button = QStringLiteral("تاييد");
inline const QString cancel_button = QStringLiteral("انصراف");
// Un-finalising.
inline const QString reopen_done = QStringLiteral(" غير قطعي نمودن انجام گرديد ");
inline const QString reopen_amal = QStringLiteral("غير قطعي نمودن");
inline const QString reopen_to_tail = QStringLiteral("غير قطعي ميگردند");
// Final-finalising.
inline const QString ultimate_amal = QStringLiteral("قطعي نهايي نمودن");
inline const QString ultimate_to_tail = QStringLiteral("قطعي نهايي گردند");
} // namespace finalise_texts

// What a period run does to the records of its range: makes them final, or
// changeable again.
// What a period run does to the records of its range: makes them final,
// changeable again, or final for good (final-finalising).
enum class period_action { finalise, unfinalise, final_finalise };

// What a range runs over: Persian dates "yyyy/mm/dd", whole-number codes,
// or text codes (labels) compared by their bytes, held trimmed.
enum class finalise_range_kind { date, code, text };

// Where a dialog's proposal starts:
//  - from_last_final: at the last finalised value (before any was
//    finalised, the first value); it ends at the last open value (the start
//    when none is open);
//  - open_span: from the first open value to the last open one;
//  - open_span_else_last: the same, where no value is open the last
//    finalised one (the empty value when none is).
//  - whole_span: over every record of the kind: finalising from the last
//    finalised value (the lowest of all before any is final) to the highest
//    of all; un-finalising from the lowest of all to the last finalised
//    value (the highest of all before any is final).
enum class finalise_proposal { from_last_final, open_span, open_span_else_last, whole_span };

// One member of the finalise family: the records of one kind that a range
// makes final, and its dialog's texts.
struct finalise_member {
    QString form_name;        // the dialog's name, also the opener's
    QString caption;
    QString table;
    QString company_column = QStringLiteral("company");
    QString range_column;
    finalise_range_kind range = finalise_range_kind::date;
    number_scope kind;        // the kind's fixed equalities (`no_sanad` = 1)
    QString final_column = QStringLiteral("final");
    finalise_proposal proposal = finalise_proposal::from_last_final;
    // The end is the proposed one and is not typed.
    bool fixed_end = false;
    // The right the dialog's work needs (empty: open to everyone).
    QString right;
    // The update: these columns get these values, and `user_column` the
    // acting user's name, on every record of the range.
    number_scope set = {{QStringLiteral("final"), 1}};
    QString user_column;
    // The number column whose numbering lock the kind's saves hold (they
    // read `final` under it); empty: the table's store lock.
    QString lock_number;
    // The log row: `log_table` (an activity log laid out like the system
    // log; empty: the system log), the text before the range.
    QString log_table;
    QString log_prefix;
    QString last_label;       // the label of the last finalised value
    QString help_caption;
    QString help_key;

    // Un-finalising the kind: its entry in the un-finalise list (empty: not
    // listed there), the right it needs, the update (the user column is
    // left as it is), the equalities a record must meet besides to be
    // changed (records ultimately finalised stay final) and the text of its
    // log row before the range. Its proposal is the span of the final
    // records, else that of the open ones; the end is fixed and the start
    // typed.
    QString unfinalise_entry;
    QString unfinalise_right;
    number_scope unfinalise_set = {{QStringLiteral("final"), 0}};
    number_scope unfinalise_only;
    QString unfinalise_log_prefix;

    // Final-finalising the kind (empty `ultimate_set`: it cannot be): the
    // update, the equalities a record must meet besides (only final
    // records), the flag whose set records count as final for good (the
    // proposal's start), the number column whose highest value among them
    // is shown for information, and the text of its log row before the
    // range. The start is fixed, the end typed.
    number_scope ultimate_set;
    number_scope ultimate_only;
    QString ultimate_column;
    QString ultimate_number;
    QString ultimate_log_prefix;
    // The finalise dialog closes once it has run (else it stays open).
    bool close_when_done = true;

    // The log row goes to this module's activity log instead (its entry of
    // `module_log`); unset: `log_table`.
    std::optional<companies::module_log> log_module{};
    // The final flag is a text column holding "0" or "1": read and set as
    // those texts (the update rules' numbers become texts too).
    bool text_flag = false;
    // The document history of this kind (its history code; 0: none) gets a
    // row per record whose flag the run changes, inside the run's
    // transaction, keyed by `history_key`; the action words are the
    // history's own finalise and un-finalise words.
    int history_kind = 0;
    QString history_key = QStringLiteral("serial");
    // Sums kept over rows that count by whether their record is final (a
    // card's depreciation rows): moved as the run changes the records.
    std::vector<const store::kept_sums*> owned_sums{};
    // The dialog's words where they are the member's own (empty: the
    // family's): the start's and the end's labels, the text after the end,
    // the notices when done; `ask`: the question before a run.
    QString from_label{};
    QString to_label{};
    QString to_tail{};
    QString unfinalise_to_tail{};
    QString done_text{};
    QString unfinalise_done_text{};
    bool ask = true;
    // The un-finalise dialog fixes the start and types the end, as the
    // finalise dialog does (else it types the start and fixes the end).
    bool unfinalise_fixed_start = false;
    // The words between the range's ends in the log row (empty: the
    // family's); the warning line over the boxes of each dialog (empty:
    // none).
    QString range_between{};
    QString warning{};
    QString unfinalise_warning{};
    // The history's number of a record whose key is a text (a label): the
    // key read through this rule; null: the key column is the number.
    qint64 (*history_number)(const QString&) = nullptr;
};

// The member of the un-finalise dialog over the same records: `finalise`
// under its own dialog name and caption, with no help button.
finalise_member unfinalise_member_of(const finalise_member& finalise, const QString& form_name,
                                     const QString& caption);

// The values a dialog proposes when it opens; the empty mask (dates) or an
// empty text (codes) where there is none.
struct finalise_range {
    QString last_final;
    QString from;
    QString to;
};

// Finalising (or un-finalising) one member's records of the login's company
// over a range, both ends included, in one transaction under the kind's lock
// with its log row.
class period_finalise {
public:
    period_finalise(const finalise_member& member, const store::login& who,
                    period_action action = period_action::finalise);

    // The values the action's dialog proposes.
    finalise_range proposal() const;
    // Whether the spans the proposal answers from stand (that of the final
    // records, final-finalising's that of the records final for good too,
    // as the last run marked them), or the year keeps none: false for a
    // kind whose records were made final past the runs (by an older
    // version, an import, rows written by other paths), whose proposal
    // reads the whole kind until keep_spans_on has marked them once.
    bool spans_stand() const;
    // Marks them from what the records hold, on `conn` (a long work's own
    // connection to the login's database).
    void keep_spans_on(connection& conn) const;
    // Why the range may not be run (the action's right, a value that is no
    // date or code, a start after the end); empty when it may.
    QString refusal(const QString& from, const QString& to) const;
    // Checks and runs the action; done with the number of records touched,
    // or refused with its message (nothing changed).
    store::save_outcome run(const QString& from, const QString& to);
    // The same on another connection to the login's database (a long run on
    // a thread of its own).
    store::save_outcome run_on(connection& conn, const QString& from, const QString& to);
    const store::login& who() const { return who_; }
    // The same, as the finalise dialogs call it.
    store::save_outcome finalise(const QString& from, const QString& to) { return run(from, to); }

    // The right the action needs instead of the member's (a screen that
    // takes the right of the window that opened it).
    void require_right(const QString& right) { right_ = right; has_right_ = true; }

    const finalise_member& member() const { return member_; }
    period_action action() const { return action_; }

private:
    QVariant bound(const QString& value) const;
    // The kind a run changes, with the marks it leaves (no range, no rule).
    store::period_run marking_run() const;
    QString empty_value() const;

    const finalise_member& member_;
    // The spans spans_stand found standing, by their flag's column: the
    // next proposal answers from them without looking again.
    mutable std::map<QString, store::kept_span> standing_;
    store::login who_;
    period_action action_;
    QString right_;
    bool has_right_ = false;
};

} // namespace kavon::kit
