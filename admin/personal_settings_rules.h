#pragma once
#include <QString>

namespace kavon {

class connection;
struct login_state;

// The rules of the personal settings dialog, without widgets: the user's
// own password, whether they accept messages, and their background choice.
namespace personal_settings {

struct settings {
    bool found = false;    // the user has rows in the company
    bool message = false;
    int background = 0;    // 1 to 3: the ticked choice; 0: none
    int background_set = 0;
};

settings load(connection& conn, const login_state& state);

struct change {
    QString old_password;   // empty: the password stays
    QString new_password;
    QString new_password_again;
    bool message = false;
    int background = 0;     // 1 to 3, or 0 with no box ticked
};

namespace texts {
inline const QString user_gone = QStringLiteral(" اطلاعات كاربر فعال حذف شده است ") + QStringLiteral("\r\r")
                                 + QStringLiteral(" امكان تغيير رمز عبور وجود ندارد ");
inline const QString wrong_password = QStringLiteral(" كلمه عبور صحيح وارد نشده است ");
inline const QString not_same = QStringLiteral(" دو كلمه عبور يكسان وارد نشده است ") + QStringLiteral("\r\r")
                                + QStringLiteral(" امكان ذخيره آن وجود ندارد ");
inline const QString too_short = QStringLiteral(" كلمه عبور بايد بيشتر از 4 کارکتر باشد ") + QStringLiteral("\r\r")
                                 + QStringLiteral(" امكان ذخيره آن وجود ندارد ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
} // namespace texts

enum class refusal_field { none, old_password, new_password };

struct outcome {
    QString refusal;   // empty when saved
    refusal_field focus = refusal_field::none;
    bool password_changed = false;
};

// Checks and saves in one transaction: the old password verified against
// its hash before a new one (at least 5 characters) is stored as a hash;
// the message flag and the background on every row of the user. A choice
// of "keep this picture" gives a background number of at least 1, which
// the session keeps too.
outcome save(connection& conn, login_state& state, const change& c);

} // namespace personal_settings
} // namespace kavon
