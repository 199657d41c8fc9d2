#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "database/store/declared_query.h"
#include "database/store/register_store.h"
#include "kit/search/search_panel.h"

namespace kavon::documents {
struct document_kind;
} // namespace kavon::documents

namespace kavon::secretariat::registers {

// The automation's registers: read-only search screens over one kind of
// document each (workflow requests, notices, faxes, e-mail documents,
// archive documents), declared once as a family. What sets a member apart
// is the kind (its table, number, kind codes in the referral, file and
// per-file stores come from the kind registry), whether it lists only the
// user's own documents, its filter boxes, its result grid and the entry
// screen it opens.

// The filter boxes a member offers, in the order its panel shows them.
enum class register_box {
    serial,          // number range (mserial1/2 or mdaftar_num1/2, "تا")
    date,            // date range of the document's date
    subject,         // mmozoh1: the subject, from the subjects list
    klass,           // mtabag1: the class of archive documents
    group,           // molaviat1: the group of archive documents
    archive_place,   // mbaygan_place1
    archive_date,    // mbaygan_date1/2
    text,            // mattach1: the document's text holds the typed text
    title,           // mname_gir1: the title holds the typed text
    reply_text,      // mpasokh1: a referral line's answer holds the text
    recipient,       // mgir_arja: a referral line to the post
    sender,          // mfaras_arja: a referral line from the post
    sent_files,      // mattach_public1 / mattach_public2: a file sent with
                     // the document / with an answer, by its description
    file_text,       // mattach_public: a file's description
    file_answer,     // mpasokh_public: an answer given about a file
    final_pair,      // mfinal1 / mun_final1
    unanswered,      // mun_pasokh1: a referral line still unanswered
    void_pair,       // mbatel1 / mun_batel1
};

// One column of a member's result grid.
struct register_column {
    QString column;
    QString caption;
    int twips = 0;
};

struct register_member {
    QString form;              // the screen's name, its grid layout file's stem
    QString caption;
    QString kind;              // its kind in the document-kind registry
    QString date_column;       // `date` / `daftar_date`
    bool own_only = false;     // only the documents whose `faras` is the user's name
    bool serial_boxes = false; // the boxes are named mserial / mdate (else mdaftar_num / mdaftar_date)
    bool reply_kept = false;   // "پاك كن" leaves the answer text box (mpasokh1) as it stands
    QString text_caption;      // mattach1's caption
    QString file_text_caption;   // mattach_public's caption
    QString file_answer_caption; // mpasokh_public's caption
    std::vector<register_box> boxes;
    QString entry_screen;      // the screen "سند" opens at the row's number
    QString entry_right;       // the menu item that grants opening it
    QString list_caption;      // the list tab's caption
    std::vector<register_column> columns;

    const documents::document_kind& document() const;
    QString number_column() const;
    // The grid's layout file in the user's grid layout folder.
    QString layout_file() const { return form + QStringLiteral("1.grd"); }
    // The kind's code in a store of the registry ("referral",
    // "referral_files", "data_public"); the n-th when it has several.
    int code(const QString& store, int nth = 0) const;
    bool offers(register_box box) const;
};

// Every member, in the automation report tree's order.
const std::vector<register_member>& automation_registers();
// The member of a screen name (compared without case); null when none.
const register_member* register_named(const QString& form);

// The member's filters for its search panel. Texts are trimmed; a box of
// blanks adds no condition; a contained text keeps `%` and `_` as
// wildcards; the filters over referral lines, per-file lines and files are
// each met on their own, possibly by different lines, and only by rows of
// the member's own kind and company. The look-up boxes take only a text of
// their lists, which the screen gives them (their entries, read on its
// login).
std::vector<kit::filter_decl> register_filters(const register_member& member);

// The rows a member may list: the company's documents of its kind (the
// user's own where the member says so), with the number column only.
store::declared_query register_scope(const store::login& who, const register_member& member);
// The member's rows meeting `conditions` (compiled by its panel): the
// company's documents of its kind (the user's own where the member says
// so), by ascending number, with the number and the grid's columns.
store::declared_query register_query(const store::login& who, const register_member& member,
                                     const std::vector<kit::search_condition>& conditions);
// The numbers of those rows, ascending.
std::vector<qint64> register_numbers(const store::login& who, const register_member& member,
                                     const std::vector<kit::search_condition>& conditions);

// The posts offered as referral partners: names of the company's posts in
// use (`active` 0), ordered by name.
QStringList referral_posts(const store::login& who);

} // namespace kavon::secretariat::registers
