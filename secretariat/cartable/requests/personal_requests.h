#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "database/store/declared_store.h"
#include "documents/referral/referral_service.h"

namespace kavon::secretariat {

// The eight tabs of the request sheet, in their order.
enum class request_kind { leave, advance, loan, general, mission, money, goods, purchase };
constexpr int request_kind_count = 8;

// What a tab is called, the right column of the user's post that opens it
// and the refusal shown without that right.
struct request_tab {
    request_kind kind;
    QString caption;
    QString right_column;
    QString refusal;
};
const std::array<request_tab, request_kind_count>& request_tabs();

// The user's post row as the dispatcher reads it: whether there is one and
// each tab's right (1 when allowed), with the personnel code of the post.
struct request_rights {
    bool has_post = false;
    std::array<int, request_kind_count> rights{};
    QString person;        // `kavon_adari.person`
    QString nameh_form;    // the general request's template
};

// Texts of the request sheet that every kind shares.
namespace request_texts {
inline const QString no_post = QStringLiteral(" دسترسي به فرمهاي درخواست نداريد ") + QStringLiteral("\r\r")
    + QStringLiteral("شما کاربر اتوماسيون نيستيد  ");
inline const QString subject_missing = QStringLiteral(" موضوع وارد نشده است ....  ثبت امكان پذير نيست ");
inline const QString subject_missing_loan = QStringLiteral(" موضوع وارد نشده است .... ثبت امكان پذير نيست ");
// The workflow row keeps 40 characters of the subject.
inline const QString subject_too_long = QStringLiteral(" موضوع بيش از 40 حرف است ....  ثبت امكان پذير نيست ");
constexpr int subject_longest = 40;
inline const QString no_recipient = QStringLiteral(" گيرنده مشخص نشده است ....  ثبت امكان پذير نيست ");
inline const QString no_recipient_loan = QStringLiteral(" گيرنده مشخص نشده است .... ثبت امكان پذير نيست ");
inline const QString blank_recipient = QStringLiteral(" گيرنده مشخص نشده است ");
inline const QString path_wrong = QStringLiteral(" مسير بطور صحيح مشخص نشده است ");
inline const QString not_a_file = QStringLiteral(" لطفا فايلي را مشخص نماييد ");
// A file that is there but cannot be read whole.
inline const QString file_unreadable = QStringLiteral(" فايل قابل خواندن نيست ");
inline const QString question = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
inline const QString text_follows = QStringLiteral("متن ارسالي بصورت زير ميباشد ");
inline const QString sent = QStringLiteral(" ارسال شد ");
// An amount is whole rials.
inline const QString amount_fraction = QStringLiteral(" مبلغ بايد به ريال و بدون اعشار وارد شود ");
inline const QString no_subject_right = QStringLiteral(" دسترسي نداريد ");
} // namespace request_texts

// The request sheet as typed: the shared controls and the fields of the
// kind in front (the requester fields as shown).
struct request_form {
    QString subject;                  // `mmozoh_nameh` as typed
    std::vector<documents::referral_line> lines; // `SSDBGrid_nameh`, blank rows left out;
                                      // `radif` the row (-1: numbered in order)
    QStringList paths;                // `SSDBGrid6` rows' paths as typed
    QString user_name;                // the requester of a money request

    QString person;                   // `person_mor` ... (personnel code)
    QString person_name;              // `person_name_mor` ...
    QString kind_text;                // `mmor`, `mmos`, `mvam`, `mmar`
    QString days, hours, minutes;
    QString date1, date2;
    QString amount;                   // as the box shows it (grouping allowed)
    QString instalments;
    QString description;              // `mattach_mor` ...
    QString general_text;             // `mattach_nameh`
    // Money: the centre, project and contract chosen (code, shown text).
    QString centre_code, centre_name;
    QString project_code, project_name;
    QString contract;
};

// Why a request is not sent: the text and the box the focus goes to.
struct request_refusal {
    QString message;
    QString focus;
};

// The rules of the six personal request kinds, without widgets: the checks
// in their order, the text each kind composes and the personnel record.
class personal_requests {
public:
    // The dispatcher: the refusal of `tab` for the user, nullopt when the
    // tab's sender may run.
    static std::optional<QString> dispatch_refusal(const request_rights& rights, int tab);

    // Every check before the confirmation, in order: the kind's own, the
    // subject (trimmed; longer than the workflow row keeps refused), the
    // referral lines, then every attachment path.
    static std::optional<request_refusal> check(request_kind kind, const request_form& form);
    // The request text stored as the workflow row's `attach`.
    static QString compose(request_kind kind, const request_form& form);
    // The question of the confirmation.
    static QString confirmation(request_kind kind, const request_form& form);

    // A typed amount in whole rials: grouping and blanks ignored, Persian
    // digits read; 0 for an empty box; nullopt for a fraction or a text that
    // is not a whole number.
    static std::optional<qint64> amount_of(const QString& typed);
    // "1,234,567" as the amount boxes show it; empty for 0.
    static QString grouped(qint64 amount);
    // A count as a number (empty and unreadable: 0).
    static qint64 count_of(const QString& typed);
    // A date box holding only its mask (or blanks) is empty.
    static bool date_empty(const QString& date);

    // What a path in the attachments grid answers: empty when a file is
    // there; else the refusal's text.
    static QString path_problem(const QString& path);

    // The personnel table a kind writes (empty for the general request and
    // the goods pages).
    static QString personnel_table(request_kind kind);
    // The personnel record of a request as typed (its number, the workflow
    // number and the time are given when it is written).
    static store::declared_row personnel_row(request_kind kind, const request_form& form, const QString& today);
    // The personnel log's opening for a kind.
    static QString personnel_log(request_kind kind);
    // The subjects F9 leaves in the subject box's list: those holding the
    // trimmed phrase as it is typed (no character is a wildcard); all of
    // them for an empty phrase.
    static QStringList narrowed(const QStringList& subjects, const QString& phrase);

    // The boxes a successful send empties (besides the shared controls).
    static QStringList cleared_boxes(request_kind kind);
};

} // namespace kavon::secretariat
