#pragma once
#include <QString>
#include <QVariantMap>

#include "documents/cartable/captured_item.h"
#include "documents/referral/referral_service.h"

namespace kavon {
class connection;
}

namespace kavon::documents {

namespace opener_texts {
inline const QString seen_notice = QStringLiteral(" رويت شد ");
inline const QString answered_head = QStringLiteral("پاسخ داده شده");
inline const QString notice_head = QStringLiteral("پيام ارسال شده");
inline const QString serial_word = QStringLiteral(" شماره سريال ");
inline const QString paygir_word = QStringLiteral(" شماره پيگيري ");
// A view that is not part of this build yet: said in the status bar.
inline const QString view_not_ready = QStringLiteral("نمايش اين نوع سند هنوز آماده نيست");
} // namespace opener_texts

// The screens the cartable's own kinds open in, told by the kinds' owners.
// An item of kind `code` opens in `form`, a modal item view given the
// captured item; `status` narrows it to the items of that status (internal
// letters: "1" a referral, "2" a copy), blank: any status. A kind no owner
// told opens nothing.
void add_cartable_view(int code, const QString& form, const QString& status = {});
// The screen showing the text of a message or a notice (args["text"]);
// blank until an owner sets it, and then messages and notices open nothing.
void set_message_view(const QString& form);

// What opening a cartable item comes to.
struct cartable_opening {
    QString view;          // the screen to open; blank: none opens
    QVariantMap args;      // its arguments: the captured item, the text of the message view, the business key
    bool item_view = false;   // a modal view of the cartable's own kinds: the item is read again once it closes
    QString message;       // a business document that is gone: said in a message box, nothing opens
    QString notice;        // said as a notice, nothing opens
    bool marked = false;   // the item was marked seen
};

// Opens the current row of a cartable list in the view of its kind: the
// received and the substitute lists through the row's button (seen marks,
// a business document looked for first), the answered and the sent lists
// through their "سند" buttons (nothing written). The item's `tab` says
// which list; its `no` is the kind text the list shows.
class cartable_opener {
public:
    cartable_opener(connection& conn, referral_actor actor);

    // Writes the item's seen marks and says what opens; nothing happens for
    // an answered row of the received or substitute list, a kind that opens
    // nothing or a document number 0 on the row-button paths.
    cartable_opening open(const captured_item& item);

private:
    cartable_opening open_business(const captured_item& item, int code, bool row_button);
    QString stored_reply(qint64 serial);
    QString notice_text(qint64 number);

    connection& conn_;
    referral_actor actor_;
};

} // namespace kavon::documents
