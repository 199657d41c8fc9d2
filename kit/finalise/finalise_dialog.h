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

    QLineEdit* last_final() const { return last_; }
    QLineEdit* from_box() const { return from_; }
    QLineEdit* to_box() const { return to_; }
    // The date boxes of a date range (null for a code range).
    persian_date_edit* from() const;
    persian_date_edit* to() const;
    QPushButton* button(const QString& name) const;

private:
    void propose();
    QLineEdit* range_box(const char* name);
    static QString value_of(QLineEdit* box);

    const finalise_member& member_;
    login_state& state_;
    QLineEdit* last_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
};

} // namespace kavon::kit
