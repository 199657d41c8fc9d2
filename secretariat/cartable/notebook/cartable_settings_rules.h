#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/register_store.h"
#include "documents/posts/post_store.h"

namespace kavon::secretariat {

namespace cartable_settings_texts {
inline const QString save_caption = QStringLiteral("فقط اطلاعات مربوط به آلارم و شخص جايگزين ذخيره ميگردد");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString no_post = QStringLiteral(
    " براي شما در اتوماسيون اداري سمتي تعريف نشده است .... ثبت تنظيمات امكان پذير نيست ");
inline const QString changed = QStringLiteral(
    " تنظيمات سمت شما توسط كاربران ديگر تغيير كرده است .... اطلاعات مجددا خوانده شد ");
} // namespace cartable_settings_texts

// The four values of the user's post the cartable lets the user change.
struct alarm_settings {
    bool alarm_all = false;
    bool alarm_fori = false;
    QString alarm_time;   // as typed: its leading number is stored
    QString person_add;   // the substitute's user name, or empty
};

// The leading whole number of a typed text ("15" 15, "1,5" 1, "" 0);
// Persian and Arabic-Indic digits count as digits.
qint64 leading_minutes(const QString& typed);

// The user's post as the settings tab shows it: every column of the tab,
// read only but for the four this store writes.
class cartable_settings_store {
public:
    explicit cartable_settings_store(const store::login& who);

    // The post named as the user in the login's company (the first by
    // serial when several are); nullopt when the user has none.
    std::optional<store::declared_record> load();
    // The units the user may refer to, and the kinds of document the user
    // receives (the post's two restriction lists).
    QStringList units() const;
    QStringList kinds() const;
    // The users in use of the company, the substitute's list.
    std::vector<documents::post_user> users() const;

    // One update of the loaded post's alarm and substitute columns; nothing
    // else of the post is written. Refused (nothing written) without a post
    // and for a substitute who is not a user in use of the company (focus
    // on the substitute's box); vanished when the post went meanwhile,
    // changed when the four values were changed meanwhile.
    store::save_outcome save(const alarm_settings& typed, const std::optional<store::declared_record>& loaded);

private:
    QString owner() const;
    // A list of the post's (one of its declared list tables, by line).
    QStringList post_list(const QString& table, const QString& column) const;
    store::login who_;
};

} // namespace kavon::secretariat
