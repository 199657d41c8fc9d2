#pragma once
#include <QDialog>

#include "kit/finalise/period_finalise.h"

class QLineEdit;
class QPushButton;

namespace kavon {
struct login_state;
class persian_date_edit;
}

namespace kavon::kit {

class period_range_panel;

// The finalise dialog of one member: the last finalised value for
// information, the proposed start (fixed) and the end the user types (or
// the proposed end, fixed, when the member says so); `ok` finalises the
// range after a question and closes, `ansaraf` closes. Date ranges use date
// boxes, code ranges plain number boxes.
// As the member's un-finalise dialog (`action` unfinalise) the start is
// typed and the end fixed at the proposal (or, where the member says so,
// the start fixed and the end typed as in its finalise dialog); it stays
// open after a run with the values it showed. A member's warning line
// stands over the boxes on its own colour.
class finalise_dialog : public QDialog {
    Q_OBJECT
public:
    finalise_dialog(const finalise_member& member, login_state& state, QWidget* parent = nullptr,
                    period_action action = period_action::finalise);

    // `ok`: checks, asks (when the member does), runs; true when the range
    // was run.
    bool finalise();

    QLineEdit* last_final() const;
    QLineEdit* from_box() const;
    QLineEdit* to_box() const;
    // The date boxes of a date range (null for a code range).
    persian_date_edit* from() const;
    persian_date_edit* to() const;
    QPushButton* button(const QString& name) const;

private:
    void propose();

    const finalise_member& member_;
    login_state& state_;
    period_action action_;
    period_range_panel* range_ = nullptr;
};

} // namespace kavon::kit
