#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "database/store/register_store.h"
#include "documents/referral/document_send.h"

namespace kavon::secretariat {

// The texts of the message form.
namespace message_texts {
inline const QString caption = QStringLiteral("فرم ارسال پيام");
inline const QString active_user = QStringLiteral("کاربر فعال");
inline const QString message = QStringLiteral("متن پيام");
inline const QString recipients = QStringLiteral("ليست گيرنده ها");
inline const QString user_name = QStringLiteral("نام كاربر");
inline const QString computer_name = QStringLiteral("نام كامپيوتر");
inline const QString all_users = QStringLiteral("کليه کاربران");
inline const QString file = QStringLiteral("فايل پيام");
inline const QString choose_file = QStringLiteral("لطفا يک فايل انتخاب کنيد");
inline const QString send = QStringLiteral("ارسال");
inline const QString close = QStringLiteral("انصراف");
inline const QString no_text = QStringLiteral(" متن پيام وارد نشده است .... ");
inline const QString no_recipient = QStringLiteral(" كاربر مشخص نشده است .... ");
inline const QString bad_path = QStringLiteral(" مسير بطور صحيح مشخص نشده است .... ");
inline const QString folder_path = QStringLiteral(" لطفا فايلي را مشخص نماييد .... ");
inline const QString too_long = QStringLiteral(" متن پيام بيش از 1000 حرف ميباشد .... ");
inline const QString no_access = QStringLiteral(" امکان دسترسي نداريد ");
inline const QString sent = QStringLiteral(" پيام ارسال شد ");
// What the document, its lines and its log rows say.
inline const QString subject = QStringLiteral("ارجاع کار");
inline const QString action = QStringLiteral("لطفا ملاحظه نماييد");
inline const QString insert_log = QStringLiteral(" مديريت گردش كار از فرم ارسال پيام به شماره سند ");
// Two blanks after "كار", and the number follows with a blank of its own.
inline const QString refer_log = QStringLiteral(" مديريت گردش كار  از فرم ارسال پيام به شماره سند  ");
} // namespace message_texts

// The right that opens the form and sends.
inline const QString message_right = QStringLiteral("menu_amkan_message_carbar");
// The longest message: the columns that hold it take 1000 characters.
constexpr int message_longest = 1000;

// A user a message may go to: an active user of the company in use.
struct message_user {
    QString name;
    QString computer;
};

// The users offered, by name; a name with several computers once per
// computer (as the drop-down shows them).
std::vector<message_user> message_users(connection& conn, short company);
// "کليه کاربران": every offered name once, in name order.
QStringList every_message_user(connection& conn, short company);

// The form's entries as typed: the text, the recipient list (one name per
// grid row, blank rows included) and the file path.
struct message_input {
    QString text;
    QStringList recipients;
    QString path;
};

struct message_outcome {
    bool done = false;
    QString refusal;     // shown in a message box
    QString focus;       // the control the focus goes to
    qint64 number = 0;   // the message's document number
    std::vector<qint64> serials;
};

// The checks before anything is written, in the form's order; the file's
// bytes are read here. An empty refusal: the message may go.
message_outcome check_message(const message_input& input, QByteArray* bytes = nullptr);

// The send as one workflow document (kind 5): the right checked, the
// entries checked, the file read, then the document, one referral row,
// cartable item and log row per named grid row (a name picked twice gets
// two items; the grid row is the `radif`), the closing log row and the
// file, in one transaction. Every recipient must be an active user of the
// company when the send is written.
// A failure throws (db_error) and keeps nothing.
message_outcome send_message(const store::login& who, const message_input& input);

// The request send_message hands to send_document (the file's bytes given).
documents::send_request message_request(const store::login& who, const message_input& input, const QByteArray& bytes);

} // namespace kavon::secretariat
