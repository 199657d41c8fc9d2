#pragma once
// What one read-only view of a referred document is, declared once per
// view over the document view (document_view.h): the document and how it
// is read, the settings rows, the seen row, the answer, the pages, the
// histories, the links and the flags it corrects in place.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "kit/fields/field_decl.h"

namespace kavon {
class connection;
}

namespace kavon::documents {

// The document as a view shows it: found or not, its key (what the key
// box shows), its serial (its pages and change history), the header and
// the lines.
struct shown_document {
    bool found = false;
    qint64 key = 0;
    qint64 serial = 0;
    kit::field_row header{};
    std::vector<kit::field_row> lines{};
    // Further row sets the loader read with the document, by name (a sales
    // document's additions and deductions ...).
    std::map<QString, std::vector<kit::field_row>> rows{};
};

// Where a link leads: the target view and how its document is found.
struct view_link_target {
    QString form;            // the view that shows it
    QString table;           // the table its number must be found in
    QString key_column;      // its key there ("serial", "paygir")
    QVariantList kinds;      // the values of `no_sanad` it may have; empty: any
    QString missing;         // said when it is not found; empty: the view's own
    // Finds the target's key from the shown text (a number kept elsewhere
    // than under the key: an invoice by its final number); 0: not found.
    // Unset: the text read as a number is the key.
    std::function<qint64(connection& conn, short company, const QString& text)> resolve{};
};

// The order of a link's checks.
enum class view_link_order {
    // A number not 0 must exist, then the right to view documents, then 0
    // does nothing: every message said.
    exists_then_right,
    // Without the right or with 0 nothing happens and nothing is said;
    // then the number must exist (its target's own message).
    right_then_exists_silent,
    // 0 does nothing and says nothing; then the number must exist, then
    // the right to view documents.
    zero_then_exists_then_right,
};

// A button that opens a linked document by a number of the shown document
// (its header, else its current line).
struct view_link {
    QString button;
    QString caption;
    QString number_column;
    std::vector<view_link_target> targets;            // one, or one per kind the number may be
    // Which target the row's number is (an index of `targets`); unset: the first.
    std::function<int(const kit::field_row& row)> choose{};
    view_link_order order = view_link_order::exists_then_right;
    bool silent = false;     // a number not found says nothing
};

// A yes/no column of the document the view corrects in place: its box
// writes only its own column, once the user clicks it after the window's
// first activation, on final and void documents alike; no log row.
struct view_flag {
    QString box;              // the check box's name
    QString caption;
    QString tip;
    QString table;            // the document's table, keyed by company and serial
    QString column;           // the one column written (1 ticked, 0 cleared)
    QVariantList kinds;       // the values of `no_sanad` the row may have; empty: any
    // The session's right flag (a right_flags name) its holders alone
    // correct with, checked at load and again at the write; empty: anyone.
    QString right{};
};

// A further tab of scanned pages of the shown document under a page kind
// of its own (the requests behind a purchase invoice ...), read when the
// tab first shows for the document.
struct view_page_tab {
    QString caption;
    QString code;             // the pages' `no_sanad`
    bool paged = true;        // with next and previous
};

enum class view_role {
    answering,          // approves or rejects the item with a reply
    request_approver,   // the same, and writes the approval of the request
    display_only,       // no item, no answer
};

// How an amount of a request line is rounded to two decimals.
enum class rounding {
    half_away_from_zero,   // as the display format shows it: 1.005 is 1.01
    half_to_even,          // 1.005 is 1.00
};

// What approving a request writes with the answer, in its transaction: the
// request's approval marks, its lines as the view shows them (rewritten
// in place: a line's columns the view does not own keep what they hold),
// the document history and the family's own log row.
struct request_approval {
    QString table;                 // the request, keyed by company and serial
    QString lines_table;           // its lines, keyed by company, serial and radif
    QString code_column;           // a line without it is skipped, still counted
    QStringList line_columns;      // the columns the lines write besides the code
    // Of those, the amounts: two decimals, rounded by `round`.
    QStringList amounts;
    rounding round = rounding::half_away_from_zero;
    bool server_date = false;      // the approval's date read from the server (else the login date)
    bool history_on_rejection = false;   // the document history on a rejection too
    int history_kind = 0;          // the document history (log_document_action); 0: none
    QString history_action = QStringLiteral("ثبت");
    QString family_log;            // the family's log, which gets the answer's log row again; empty: none
};

// What the answer's own writes of a role are given, inside its transaction.
struct approval_context {
    qint64 key = 0;           // the document's key as shown
    QString answer;           // the stored answer (trimmed)
    bool approved = false;
    const shown_document* document = nullptr;
    const std::vector<kit::field_row>* lines = nullptr;   // the lines as the view shows them
};

// The declaration of one view; the view does the rest.
struct document_view_decl {
    QString form;               // registered name
    QString caption;            // window caption, byte for byte
    QString kind;               // the document kind in the registry (its inbox code is the referral kind)
    QString key_name;           // what the key is ("serial"; the voucher's "paygir")
    // Reads the document of `key` in `company`.
    std::function<shown_document(connection& conn, short company, qint64 key)> load;
    QStringList settings;       // the settings tables read (a missing row is made)
    // The settings table whose `title_green` and `title_red` caption the
    // check marks "mcontrol_green" and "mcontrol_red"; empty: their own.
    QString marks_setup;
    bool missing_message = false;   // " شماره سند " + " " + key + " وجود ندارد " when the document is missing
    bool pictures = true;       // the pictures tab (the kind's pictures code)
    bool paged = true;          // with next and previous
    QString pages_caption;      // the pictures tab's caption; empty: the view's own
    std::vector<view_page_tab> page_tabs;   // further tabs of pages, after the pictures tab
    QString history_store;      // the change-history store (the kind's code in it); empty: none
    int history_tab = -1;       // the change history's place among the inner tabs; -1: after the view's own
    QString history_caption = QStringLiteral("ثبت ");   // its tab's caption
    // The referral history above the answer on one tab of this caption;
    // empty: each on its own tab, "اتوماسيون" and "تاييد سند".
    QString referrals_with_answer;
    bool referrals_by_time = true;   // the referral history by referral time; false: by line number
    std::vector<view_link> links;
    std::vector<view_flag> flags;
    QStringList layout_files;   // the grid layout files, in the order of the view's grids
    view_role role = view_role::answering;
    // The request approver's declared writes, inside the answer's transaction.
    std::optional<request_approval> approval{};
    // Writes of the approver's own beyond the declared ones, after them.
    std::function<void(connection& conn, const approval_context& approval)> approve{};
};

} // namespace kavon::documents
