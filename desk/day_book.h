#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "database/store/register_store.h"
#include "database/store/save_outcome.h"

namespace kavon::desk {

// One of the four day-book entry screens: the kind of its rows in
// `monshi_rozaneh` (`no_sanad`) and what tells it from the others.
struct day_book_kind {
    QString form;
    int kind = 0;
    QString caption;
    QString name_caption;   // the name column
    QString log_text;       // the log row's text, before the date
    QString layout_file;
    bool subjects_button = false;   // "ليست موضوع" opens the subject list
    bool month_change_empties = true;
};

// Incoming calls, outgoing calls, appointments, visits.
const std::vector<day_book_kind>& day_book_kinds();
const day_book_kind* day_book_kind_of(const QString& form);

namespace day_book_texts {
inline const QString pick_date = QStringLiteral(" لطفا تاريخ را انتخاب نماييد .... ثبت امكان پذير نيست ");
inline const QString pick_valid_date = QStringLiteral(" لطفا يك تاريخ معتبر انتخاب نماييد .... ثبت امكان پذير نيست ");
inline const QString saved = QStringLiteral(" ذخيره شد ");
inline const QString no_right = QStringLiteral(" شما مجوز اين عمل را نداريد ");
inline const QString subjects = QStringLiteral("ليست موضوع");
} // namespace day_book_texts

// The right that lets a day be saved.
inline const QString day_book_right = QStringLiteral("right_monshi_updateable");

// One entry of a day as the grid holds it.
struct day_line {
    QString name;
    QString time;
    QString subject;
    QString project;
    QString description;
    QString code;          // the person's code; empty for a typed name
    QString person_kind;   // 1 natural, 2 legal; empty when no register person
    bool operator==(const day_line&) const = default;
};

// A day of one kind as loaded: its lines, ordered by time as text, and the
// stored rows they came from, to find at the save whether another station
// changed the day meanwhile.
struct day_entries {
    QString date;
    std::vector<day_line> lines;
    std::vector<QVariantList> stored;
};

// The day book of one kind in the login's company.
class day_book_store {
public:
    day_book_store(const store::login& who, const day_book_kind& kind);

    // A coded entry shows the register's family, name and title (as
    // stored) and the person's kind; an entry whose person is gone, or that
    // has no code, shows its stored name and no kind.
    day_entries load(const QString& date) const;

    // Replaces the day's entries by the grid's named lines (a line whose
    // name is blank is left out) in one transaction under the day's lock,
    // with its log row. Refused without the right and for a date that is
    // no day of the calendar; `changed` when the stored day is no longer
    // the one loaded (nothing written: the screen loads it again). Once
    // saved, `loaded` holds the day as stored.
    store::save_outcome save(day_entries& loaded, const std::vector<day_line>& grid);

private:
    std::vector<QVariantList> stored_rows(connection& conn, const QString& date) const;
    store::login who_;
    const day_book_kind& kind_;
};

} // namespace kavon::desk
