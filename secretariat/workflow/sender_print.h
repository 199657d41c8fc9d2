#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "documents/referral/referral_service.h"
#include "secretariat/workflow/sender_kinds.h"

class QWidget;

namespace kavon {
class print_form;
struct report_context;
struct report_layout;
}

namespace kavon::secretariat {

// What the print of a workflow request, a notice or an archive document
// takes from its screen: the header as the boxes show it (unsaved edits
// included) and the document's stored referral lines.
struct sender_print_values {
    sender_kind kind = sender_kind::request;
    qint64 number = 0;        // 0: no stored document (the header alone)
    QString serial;
    QString date;
    QString subject;
    QString active_user;
    QString text;             // the request text / the notice's message
    QString answer;           // request only: the answer box
    // Archive only: its class, group, archive date and archive place.
    QString class_text;
    QString group;
    QString archive_date;
    QString archive_place;
    std::vector<documents::stored_line> lines;
};

// A sender screen the main window's print button can print.
class sender_printable {
public:
    virtual ~sender_printable() = default;
    virtual sender_print_values print_values() const = 0;
};

// The sheet of a workflow request, a notice or an archive document: the
// company header, its title, the header fields as the screen holds them,
// the referral lines numbered from 1 (none while no document is stored)
// and the signature line. Drafted letters and the fax and e-mail registers
// have no sheet.
QString sender_sheet_name(sender_kind kind);   // "kavon_auto_car_REP"; empty: none
report_layout sender_layout(sender_kind kind);
// Null for a drafted letter.
std::unique_ptr<print_form> sender_print_form(const sender_printable& screen, const report_context& context);
// The same in its preview window.
QWidget* show_sender_print(const sender_printable& screen, const report_context& context);

} // namespace kavon::secretariat
