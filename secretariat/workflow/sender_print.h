#pragma once
#include <QString>
#include <vector>

#include "secretariat/referral/referral_service.h"
#include "secretariat/workflow/sender_kinds.h"

namespace kavon::secretariat {

// What the print of a workflow request or notice takes from its screen:
// the header as the boxes show it (unsaved edits included) and the
// document's stored referral lines.
struct sender_print_values {
    sender_kind kind = sender_kind::request;
    qint64 number = 0;        // 0: no stored document (the header alone)
    QString serial;
    QString date;
    QString subject;
    QString active_user;
    QString text;             // the request text / the notice's message
    QString answer;           // request only: the answer box
    std::vector<stored_line> lines;
};

// A sender screen the main window's print button can print.
class sender_printable {
public:
    virtual ~sender_printable() = default;
    virtual sender_print_values print_values() const = 0;
};

} // namespace kavon::secretariat
