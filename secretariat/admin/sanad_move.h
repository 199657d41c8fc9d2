#pragma once
#include <QString>
#include <vector>

#include "database/store/register_store.h"  // store::login

namespace kavon::secretariat {

// The texts of the letter move.
namespace move_texts {
inline const QString caption = QStringLiteral("فرم جابجايي اسناد کاونخانه & اتوماسيون اداري ");
inline const QString note = QStringLiteral("توجه داشته باشيد جابجايي فقط بين اسناد غير قطعي صورت ميگيرد ");
inline const QString from_label = QStringLiteral("شماره رديف");
inline const QString to_label = QStringLiteral("به شماره رديف");
inline const QString to_tail = QStringLiteral("تغيير نمايد");
inline const QString question = QStringLiteral(" آيا مطمئن هستيد ..... ");
inline const QString no_number = QStringLiteral(" شماره رديف وارد نشده است ");
inline const QString done = QStringLiteral(" جابجايي انجام گرديد ");
inline const QString no_right = QStringLiteral(" شما مجوز اين عمل را نداريد ");
inline const QString amal = QStringLiteral("جابجايي");
// The log text: head + kind + from + number + to + number.
inline const QString log_head = QStringLiteral(" جابجايي ");
inline const QString log_from = QStringLiteral(" از شماره ");
inline const QString log_to = QStringLiteral(" به شماره ");
inline const QString help_caption = QStringLiteral("فرم جابجايي اسناد کاونخانه & کاونخانه ");
inline const QString help_key = QStringLiteral("kavon_sanad_move");
} // namespace move_texts

// The automation's menu right the move runs under.
inline const QString move_right = QStringLiteral("MENU_KAVON_AUTO_MOVE_SANAD");
// The action log the move writes into.
inline const QString move_log_table = QStringLiteral("kavon_carbar_control");

// A kind of letter the move serves: its text in the kind list and its name
// in the document-kind registry.
struct move_kind {
    QString text;
    QString kind;
};
// Incoming, outgoing and internal letters, in the list's order.
const std::vector<move_kind>& move_kinds();

// The box a refusal sends the focus to.
enum class move_box { none, from, to };

struct move_result {
    bool done = false;
    QString message;            // the refusal (empty when done)
    move_box focus = move_box::none;
};

// One edition of the move: the form name its menu item opens, the
// captions, the menu right checked when it runs, and how a number that is
// not digits alone ("12,5") is refused: as a register number that does not
// exist, or as no number entered.
struct move_declaration {
    QString form;
    QString caption;
    QString help_caption;
    QString right;
    bool other_text_as_blank = false;
};
// The automation's move and the secretariat's.
const move_declaration& automation_move();
const move_declaration& secretariat_move();

// Moves the letter of register number `from` (as typed) of the kind at
// `kind_index` of move_kinds() to number `to`, with every row that carries
// its number, in one transaction under the kind's numbering lock with its
// log row. Refused, nothing changed, without the edition's menu right, for
// a blank or zero number, for a number that is no register number (digits
// alone: "12,5" is none) and as the numbering refuses (a missing or final
// end, a quoted number).
move_result move_letter(const move_declaration& edition, const store::login& who, int kind_index,
                        const QString& from, const QString& to);
// The automation's move.
move_result move_letter(const store::login& who, int kind_index, const QString& from, const QString& to);

} // namespace kavon::secretariat
