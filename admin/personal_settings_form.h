#pragma once
#include "kit/settings/settings_page.h"

class QCheckBox;
class QLineEdit;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// `information_riz`: the signed-in user's own password, whether they accept
// messages, and their background picture; a tool dialog over the settings
// page kit.
class personal_settings_form : public kit::settings_dialog {
    Q_OBJECT
public:
    explicit personal_settings_form(login_state& state, QWidget* parent = nullptr);

    // The confirm button: saves, or shows the refusal and stays open.
    void confirm();

    QLineEdit* old_box() const;
    QLineEdit* new_box() const;
    QLineEdit* again_box() const;
    QCheckBox* message_box() const;
    QCheckBox* background_box(int i) const;
};

} // namespace kavon::admin
