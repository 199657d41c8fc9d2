#pragma once
#include <QString>
#include <vector>

#include "documents/referral/referral_service.h"

class QWidget;

namespace kavon::secretariat {

// What the request sheet hands the goods or purchase page when its send
// button is pressed with that page in front (after the sheet's own right
// check of `request_part` / `request_kharid`).
struct sheet_common {
    QString subject;                    // the subject box as typed
    std::vector<documents::referral_line> lines;   // the referral grid's lines, in grid order
};

// Where the sheet puts the focus after a refused send: the page itself has
// already focused its own box or line.
enum class sheet_focus { page, subject, referral_lines };

struct sheet_send_result {
    bool sent = false;
    sheet_focus focus = sheet_focus::page;
};

// The send of a page made by make_goods_request_page: its checks (each
// message shown), the confirmation, the request with its referral lines in
// one transaction, and the notice " ارسال شد ". When sent the page has
// emptied its lines and description (the requester and unit stay chosen);
// the sheet then empties its subject box and referral lines. The
// attachments grid is off while these pages are in front: their send
// stores no file and leaves the grid as it was.
sheet_send_result send_goods_request_page(QWidget* page, const sheet_common& common);

} // namespace kavon::secretariat
