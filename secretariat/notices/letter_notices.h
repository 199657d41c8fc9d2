#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::secretariat::notices {

// Texts of the notice dialogs.
namespace notice_dialog_texts {
inline const QString caption = QStringLiteral("ليست پيغامهاي ارسالي & کاونخانه ");
inline const QString computer = QStringLiteral("نام كامپيوتر");
inline const QString user = QStringLiteral("نام كاربر");
inline const QString kind = QStringLiteral("نوع");
inline const QString kind_copy = QStringLiteral("رونوشت");
inline const QString kind_referral = QStringLiteral("ارجاع");
inline const QString no_computer_label = QStringLiteral("به كاربراني كه نام كامپيوتر ندارند پيغام ارسال نميگردد");
inline const QString sent = QStringLiteral(" پيام ارسال شد ");
// Said instead when the list held no one with a computer name.
inline const QString none_sent = QStringLiteral(" به هيچ كاربري پيام ارسال نشد ");
inline const QString send_tip = QStringLiteral("ارسال پيغام");
inline const QString close_tip = QStringLiteral("انصراف");
} // namespace notice_dialog_texts

// Which lines a place comes from.
enum class place_kind { referral, copy };

// One notice dialog: the letter screen whose lines it reads, the caption of
// that screen's `message_carbar` button, which lines it reads (copies
// first, then referrals) and whether its list shows each row's kind.
struct notice_dialog {
    int letter_kind = 0;   // 1 incoming, 2 outgoing, 3 internal
    QString form_name;
    QString letter_form;
    QString button_caption;
    bool copies = false;
    bool referrals = false;
    bool kind_column = false;
    // The recipients grid's layout file in the grid layout folder.
    QString layout_file() const { return form_name + QStringLiteral(".grd"); }
};

const std::vector<notice_dialog>& notice_dialogs();
// The dialog of a letter kind (1 to 3); null for another.
const notice_dialog* notice_dialog_of_kind(int letter_kind);

// A line of a letter screen's grid as a dialog reads it: its place and its
// action (copy lines have none).
struct place_line {
    QString place;
    QString action;
};

// The places of the lines, trimmed, each once, in the order first met:
// referral lines on which an action was entered and lines without a place
// are passed by.
QStringList places_of(const std::vector<place_line>& lines, place_kind kind);

// One row of a dialog's list.
struct recipient {
    QString computer;   // the user's computer name, trimmed
    QString user;       // the user's name as stored
    place_kind kind = place_kind::referral;
};

// The users of the company who answer for one of `places` (as referral or
// copy places), each (computer, name) pair once, by name.
std::vector<recipient> users_for_places(connection& conn, short company, const QStringList& places, place_kind kind);

// A dialog's list for the lines on its letter screen: the users of the copy
// places, then those of the referral places.
std::vector<recipient> recipients_of(connection& conn, short company, const notice_dialog& dialog,
                                     const std::vector<place_line>& referral_lines,
                                     const std::vector<place_line>& copy_lines);

// Sends each row with a computer name its notice (the row's kind); the
// number sent. Throws db_error, the rows before it sent.
int send_notices(connection& conn, short company, const std::vector<recipient>& rows);

// The dialog's kind text of a row, and the row kind of a kind text (a text
// other than the referral's is a copy).
QString kind_text(place_kind kind);
place_kind kind_of_text(const QString& text);

} // namespace kavon::secretariat::notices
