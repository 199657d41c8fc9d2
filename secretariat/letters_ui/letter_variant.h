#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "kit/record/record_screen.h"
#include "secretariat/letters/letter_store.h"

namespace kavon::secretariat {

// What stands on a page of a letter screen's lower tabs (`SSTab2`): the
// referral (outgoing: copy) lines, the internal screen's copy lines, the
// supplementary fields (reference, follow-up, dossier, contract), the
// registration fields (saved and approved by), the archive fields, the
// remarks and the attached files. A part no page holds stands on the entry
// tab itself.
enum class letter_part { lines, copies, supplementary, registration, archive, remarks, files };

// One page of the lower tabs: its caption and the parts it holds, in order.
struct letter_page {
    QString caption;
    std::vector<letter_part> parts;
};

// The three letter registers differ in a handful of names and texts; the
// rest of their screen is one declaration.
struct letter_variant {
    int kind = 1;                 // `no_sanad`: 1 incoming, 2 outgoing, 3 internal
    letters::letter_edition edition = letters::letter_edition::automation;
    QString form_name;            // the screen's name, also the opener's
    QString caption;
    QString menu_key;             // the main window's menu item that opens it
    QString finalise_form;        // the kind's finalise dialog
    QString kind_text;            // the kind's name in posts' kind lists
    QString document_kind;        // its name in the document-kind registry
    // The lower tabs in order; the internal screen keeps copy lines besides
    // its referral lines.
    std::vector<letter_page> pages;
    QString refer_button_text;    // `arja_again`
    QString recipients_button_text; // `L_carbar`
    QString outside_box;          // the outside party's box; empty: none
    QString own_box;              // the own person's box (incoming / outgoing)
    QString outside_column;       // `faras` / `gir`: the party's code
    bool has_centre = true;       // centre and project boxes
    bool has_actioner = true;     // `maghdam`
    QString unlock_column;        // the settings column that unlocks `mdaftar_num`
    QString first_column;         // the settings column of the first number
    int inner_start_page = 0;     // the inner page shown when the screen opens
    // The boxes and buttons Tab walks first, in order; empty: the order
    // they are laid out in.
    QStringList tab_order;
    QString line_grid_layout;     // layout file names of the grids
    QString list_grid_layout;
    QString copy_grid_layout;
    QString report_name;          // the print layout; empty: the letter is not printed
    bool void_box = true;         // the void mark `mbatel`
    // Empty rows under the stored files; 0: the grid is filled up to twenty.
    int file_blank_rows = 1;
    // Empty rows after the last file is deleted (-1: as at loading).
    int file_rows_after_delete = -1;
};

// The variant of register kind 1, 2 or 3 (anything else: incoming) of an
// edition.
const letter_variant& letter_variant_of(int kind,
                                        letters::letter_edition edition = letters::letter_edition::automation);
// The lower-tab page (from 1, as the record screen counts its own tabs)
// holding `part`; 0: the entry tab itself.
int letter_page_of(const letter_variant& v, letter_part part);
// The variant of a screen name; null when it names no letter screen.
const letter_variant* letter_variant_named(const QString& form_name);

// The entries of base list `code` a line grid's column offers.
using line_list_source = std::function<QStringList(int code)>;

// The record-screen declaration of one register's screen; the plain lines'
// drop-downs read their lists from `lists`.
record::record_screen_declaration letter_declaration(const letter_variant& v, line_list_source lists = {});

// Texts of the letter screens.
namespace letter_texts {
inline const QString refer_question_tail = QStringLiteral(" آيا شما مطمئن هستيد ");
inline const QString refer_first_line = QStringLiteral(" رديفهايي که ارجاع نشده اند به شخص مشخص شده ارجاع ميگردند ");
inline const QString copy_first_line = QStringLiteral(" رديفهايي که ارسال نشده اند به شخص مشخص شده ارسال ميگردند ");
inline const QString recipient_blank = QStringLiteral(" گيرنده مشخص نشده است ");
inline const QString referred = QStringLiteral(" ارجاع شد ");
inline const QString copies_sent = QStringLiteral(" ارسال شد ");
inline const QString final_tip = QStringLiteral("قطعي نمودن");
inline const QString void_box = QStringLiteral("باطل شده");
} // namespace letter_texts

} // namespace kavon::secretariat
