#pragma once
#include <QString>
#include <QVariantMap>

#include "secretariat/cartable/captured_item.h"
#include "secretariat/referral/referral_service.h"

namespace kavon {
class connection;
}

namespace kavon::secretariat {

namespace opener_texts {
inline const QString seen_notice = QStringLiteral(" رويت شد ");
inline const QString answered_head = QStringLiteral("پاسخ داده شده");
inline const QString notice_head = QStringLiteral("پيام ارسال شده");
inline const QString serial_word = QStringLiteral(" شماره سريال ");
inline const QString paygir_word = QStringLiteral(" شماره پيگيري ");
// A view that is not part of this build yet: said in the status bar.
inline const QString view_not_ready = QStringLiteral("نمايش اين نوع سند هنوز آماده نيست");
} // namespace opener_texts

// The message view, opened with its text in args["text"].
inline const QString message_view = QStringLiteral("kavon_auto_sanad_payam");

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

} // namespace kavon::secretariat
