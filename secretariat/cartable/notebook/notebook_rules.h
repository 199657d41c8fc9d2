#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "database/store/register_store.h"

namespace kavon::secretariat {

// Texts of the notebook and phone-book tabs.
namespace notebook_texts {
inline const QString phone_book_heading = QStringLiteral("دفترچه تلفن شخصي");
inline const QString notebook_heading = QStringLiteral("ياداشت روزانه");
inline const QString alarm_box = QStringLiteral("هشدار داده شود");
inline const QString save = QStringLiteral("ذخيره");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString pick_date = QStringLiteral(" لطفا تاريخ را انتخاب نماييد .... ثبت امكان پذير نيست ");
inline const QString pick_valid_date = QStringLiteral(" لطفا يك تاريخ معتبر انتخاب نماييد .... ثبت امكان پذير نيست ");
// The cartable reminder of a note flagged for today.
inline const QString reminder_code = QStringLiteral("9");
inline const QString reminder_subject = QStringLiteral("دفتر يادداشت");
inline const QString reminder_action = QStringLiteral("لطفا دفتر يادداشت بررسي گردد");
// The log row of a note save: this text and the note's date.
inline const QString note_log = QStringLiteral(" ثبت دفتر يادداشت روزانه تاريخ ");
// Saving a phone-book grid left without an entry removes the stored ones.
inline const QString phone_book_emptied =
    QStringLiteral(" کليه اطلاعات دفتر تلفن شخصي حذف ميگردد ..... ادامه ");
inline const QString phone_book_emptied_answer = QStringLiteral("phone_book_emptied");
} // namespace notebook_texts

struct daily_note {
    QString text;
    bool alarm = false;
};

// The notebook of the logged-in user (the login's actor by name) in the
// login's company: one note a day, saved with its log row in one
// transaction; and the cartable's reminder of a note flagged for today.
class notebook_store {
public:
    explicit notebook_store(const store::login& who);

    std::optional<daily_note> note(const QString& date) const;
    // Replaces the note of `date` (blank-trimmed text, the alarm flag).
    void save(const QString& date, const daily_note& note);
    // At the cartable's opening: when today's note (today by the server's
    // clock) asks for an alarm and the user's cartable holds no reminder of
    // today yet, one reminder item of kind 9 is put into it, numbered after
    // the company's largest item. The check and the write hold the cartable
    // numbering's lock, so two openings at once still make one item. True
    // when an item was written.
    bool write_todays_reminder();

private:
    QString owner() const;
    store::login who_;
};

// One phone-book entry as the grid holds it.
struct phone_entry {
    QString name;
    QString family;
    QString tel;
    QString mobile;
    QString fax;
    QString attach;   // the description
    bool operator==(const phone_entry&) const = default;
};

// The personal phone book of the logged-in user in the login's company,
// replaced as a whole by every save in one transaction. An entry without
// name and family is not kept. A grid left without such an entry clears
// the stored book only once the user agreed to the question (answer
// `notebook_texts::phone_book_emptied_answer`).
class phone_book_store {
public:
    explicit phone_book_store(const store::login& who);

    // By name, then family.
    std::vector<phone_entry> entries() const;
    store::save_outcome save(const std::vector<phone_entry>& grid, const store::answers& agreed = {});

private:
    QString owner() const;
    store::login who_;
};

} // namespace kavon::secretariat
