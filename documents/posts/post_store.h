#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/declared_store.h"
#include "database/store/save_outcome.h"

namespace kavon {
class connection;
}

namespace kavon::documents {

// Texts of the posts screen.
namespace post_texts {
inline const QString name_missing = QStringLiteral(" نام کاربر وارد نشده است .... ثبت امكان پذير نيست ");
inline const QString name_taken_rename = QStringLiteral(
    " اين نام کاربر در فايل ليست کاربران اتوماسيون قبلا ثبت شده است امکان ثبت مجدد با اين نام کاربر وجود ندارد ");
inline const QString name_taken_new = QStringLiteral(
    " اين نام کاربر در فايل ليست کاربران اتوماسيون داراي سابقه ميباشد امکان ثبت با اين نام کاربر وجود ندارد ");
inline const QString delete_refused = QStringLiteral(" نام کاربر داراي سابقه ارجاع ميباشد .... حذف امكان پذير نيست ");
inline const QString delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
// The unit and kind lists keep the post's name in 40 characters.
inline const QString name_too_long = QStringLiteral(
    " نام کاربر بيش از 40 حرف است .... با ليست واحدها يا ليست اسناد ثبت امكان پذير نيست ");
inline const QString list_text_too_long = QStringLiteral(
    " متن رديف ليست بيش از 40 حرف است .... ثبت امكان پذير نيست ");
inline const QString places_too_many = QStringLiteral(
    " تعداد رديفهاي محلهاي ارجاع و رونوشت بيش از 255 است .... ثبت امكان پذير نيست ");
inline const QString serials_used_up = QStringLiteral(
    " تعداد کاربران اتوماسيون نميتواند بيشتر از 255 باشد .... ثبت امكان پذير نيست ");
} // namespace post_texts

constexpr int largest_post_serial = 255;

// Longest name and list text the unit and kind lists hold.
constexpr int post_list_text_width = 40;

// The receivable document kinds, in their order: what a post's kind list
// holds.
const QStringList& receivable_kinds();

// The columns of a post the posts screen writes (besides company and
// serial). `nameh_form` and the SMS and e-mail choices belong to other
// screens and keep what they hold.
const QStringList& post_owned_columns();

// One row of the places a user answers for: the referral place and the
// copy place the letters' lines name (either may be blank).
struct post_place {
    QString referral;
    QString copy;
    bool operator==(const post_place&) const = default;
};

// A post with its lists, as the screen holds them: the list rows in grid
// order, blank rows included (a blank row is not stored but keeps its place
// in the numbering). The places are written only when given; without them
// the stored places stay.
struct post_lists {
    QStringList units;
    QStringList kinds;
    std::optional<std::vector<post_place>> places{};
};

// One line of the posts list.
struct post_entry {
    int serial = 0;
    QString name;
};

// A user in use of the company, as the name and substitute lists offer it.
struct post_user {
    QString name;
    qint64 serial = 0;
};

// The posts (`kavon_adari`) of one company with their unit list
// (`kavon_adari_vahead`), kind list (`kavon_adari_sanad`) and the referral
// places the secretariat edition keeps (`kavon_adari_radif`). Serials run
// 1..255 without gaps; every save and delete is one transaction; a save
// updates the post in place, so the columns and rows other screens own stay.
class post_store {
public:
    post_store(connection& conn, short company);

    std::optional<store::declared_row> load(int serial);
    // The unit and kind lists, and the places (always read).
    post_lists lists(int serial);
    std::vector<post_entry> list();
    bool name_taken(const QString& name, int except_serial = 0);
    // The company's users in use, by name.
    std::vector<post_user> users_in_use();

    // A new post when `loaded` is empty, else the post as it was loaded.
    // Refused (nothing written): a blank name, a rename while the old name
    // owns cartable rows, a name another post holds, a name too long for
    // non-empty lists, a 256th post. A post deleted meanwhile is `vanished`,
    // one changed meanwhile `changed`.
    store::save_outcome save(store::declared_row row, const post_lists& lists,
                             const std::optional<store::declared_row>& loaded);
    // Deletes the loaded post and lowers the later serials by one in the
    // four tables. Refused while its name owns cartable rows.
    store::save_outcome remove(const store::declared_row& loaded);
    // Why the post may not go; empty when it may.
    QString delete_refusal(const QString& name);

private:
    store::declared_store posts() const;
    void write_lists(int serial, const QString& name, const post_lists& lists);

    connection& conn_;
    short company_;
};

} // namespace kavon::documents
