#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kavon {
struct login_state;
class persian_date_edit;
}

namespace kavon::secretariat {

struct finalise_member;

// The finalise dialog of one document kind: the last finalised date for
// information, the proposed start (fixed) and the end the user types; `ok`
// finalises the range after a question and closes, `ansaraf` closes.
class finalise_dialog : public QDialog {
    Q_OBJECT
public:
    finalise_dialog(const finalise_member& member, login_state& state, QWidget* parent = nullptr);

    // `ok`: checks, asks, finalises; true when the range was finalised.
    bool finalise();

    QLineEdit* last_final() const { return last_; }
    persian_date_edit* from() const { return from_; }
    persian_date_edit* to() const { return to_; }
    QPushButton* button(const QString& name) const;

private:
    void propose();

    const finalise_member& member_;
    login_state& state_;
    QLineEdit* last_ = nullptr;
    persian_date_edit* from_ = nullptr;
    persian_date_edit* to_ = nullptr;
};

} // namespace kavon::secretariat
