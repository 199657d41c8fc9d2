#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kavon {
struct login_state;
class persian_date_edit;
}

namespace kavon::kit {

struct finalise_member;
class period_range_panel;

// The finalise dialog of one member: the last finalised value for
// information, the proposed start (fixed) and the end the user types (or
// the proposed end, fixed, when the member says so); `ok` finalises the
// range after a question and closes, `ansaraf` closes. Date ranges use date
// boxes, code ranges plain number boxes.
class finalise_dialog : public QDialog {
    Q_OBJECT
public:
    finalise_dialog(const finalise_member& member, login_state& state, QWidget* parent = nullptr);

    // `ok`: checks, asks, finalises; true when the range was finalised.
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
    period_range_panel* range_ = nullptr;
};

} // namespace kavon::kit
