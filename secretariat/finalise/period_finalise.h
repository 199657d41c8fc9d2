#pragma once
#include <QString>
#include <vector>

#include "database/store/register_store.h"
#include "database/store/save_outcome.h"

namespace kavon {
class connection;
struct login_state;
}

namespace kavon::secretariat {

// Fixed texts of the finalise dialogs.
namespace finalise_texts {
inline const QString range_reversed =
    QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است ") + QStringLiteral("\r\r") + QStringLiteral(" لطفا تصحيح نماييد ");
inline const QString question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه");
inline const QString done = QStringLiteral(" قطعي نمودن انجام گرديد ");
inline const QString amal = QStringLiteral("قطعي نمودن");
inline const QString range_between = QStringLiteral(" تا تاريخ ");
inline const QString no_right = QStringLiteral(" شما مجوز اين عمل را نداريد ");
inline const QString from_label = QStringLiteral("اسناد از تاريخ ثبت");
inline const QString to_label = QStringLiteral(" تا تاريخ ثبت ");
inline const QString to_tail = QStringLiteral("قطعي گردند");
inline const QString help_button = QStringLiteral("راهنماي نرم افزار");
inline const QString ok_button = QStringLiteral("تاييد");
inline const QString cancel_button = QStringLiteral("انصراف");
} // namespace finalise_texts

// One member of the finalise family: the documents of one kind of the
// letter table that a date range makes final, and the dialog's texts.
struct finalise_member {
    QString form_name;       // the dialog's name, also the opener's
    QString caption;
    int kind = 0;            // `no_sanad` of `kavon_sanad`
    QString document_kind;   // its name in the document-kind registry (the lock a save takes)
    QString last_label;      // the label of the last finalised date
    QString log_prefix;      // the action-log description before the range
    QString help_caption;
    QString help_key;
};

// The members, and the one of a dialog name or of a letter kind (null when
// there is none).
const std::vector<finalise_member>& finalise_members();
const finalise_member* finalise_member_named(const QString& form_name);
const finalise_member* finalise_member_of_kind(int kind);

// The dates a dialog proposes when it opens: the last finalised date (for
// information), the fixed start and the end of the range; the empty mask
// where there is none.
struct finalise_range {
    QString last_final;
    QString from;
    QString to;
};

// Finalising the documents of one member in the session's company by their
// registration date: every document dated from `from` to `to`, both
// included, gets `final` = 1 and the user's name in `person_ok`, in one
// transaction with its action-log row. Needs the automation's update right,
// as the login holds it.
class period_finalise {
public:
    period_finalise(const store::login& who, const login_state& state, const finalise_member& member);

    // The start is the date of the kind's last finalised document, or
    // before any was finalised the date of its first; the end the date of
    // its last open document (the last finalised date when none is open).
    finalise_range proposal() const;
    // Why the range may not be finalised (the right, a wrong end date, a
    // start after the end); empty when it may.
    QString refusal(const QString& from, const QString& to) const;
    // Checks and finalises; done with the number of documents touched, or
    // refused with its message (nothing changed).
    store::save_outcome finalise(const QString& from, const QString& to);

private:
    store::login who_;
    connection& conn_;
    const login_state& state_;
    const finalise_member& member_;
};

} // namespace kavon::secretariat
