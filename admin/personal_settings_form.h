#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// `information_riz`: the signed-in user's own password, whether they accept
// messages, and their background picture.
class personal_settings_form : public QDialog {
    Q_OBJECT
public:
    explicit personal_settings_form(login_state& state, QWidget* parent = nullptr);

    // The confirm button: saves, or shows the refusal and stays open.
    void confirm();

    QLineEdit* old_box() const { return password; }
    QLineEdit* new_box() const { return password1; }
    QLineEdit* again_box() const { return password2; }
    QCheckBox* message_box() const { return message_carbar; }
    QCheckBox* background_box(int i) const { return backgrounds_[i - 1]; }

private:
    login_state& state_;
    QLineEdit* password = nullptr;
    QLineEdit* password1 = nullptr;
    QLineEdit* password2 = nullptr;
    QCheckBox* message_carbar = nullptr;
    QCheckBox* backgrounds_[3] = {};
};

} // namespace kavon::admin
