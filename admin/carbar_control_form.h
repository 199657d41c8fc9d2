#pragma once
#include "kit/log/log_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// The system log screen `carbar_control`: the log rows of a range of days,
// of every user or of one user of the current company. It only reads; its
// "حذف اطلاعات" deletes nothing.
class carbar_control_form : public kit::log_screen {
    Q_OBJECT
public:
    explicit carbar_control_form(login_state& state, QWidget* parent = nullptr);
};

} // namespace kavon::admin
