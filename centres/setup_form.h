#pragma once
#include "kit/settings/settings_page.h"

class QCheckBox;

namespace kavon {
struct login_state;
}

namespace kavon::centres {

struct centre_kind;

// The settings `center_setup` / `projeh_setup`: the company's switch that
// limits the shared pick list to active centres (projects), and the door
// to the code and name change. "ok" writes the switch; the screen stays
// open.
class setup_form : public kit::settings_page {
    Q_OBJECT
public:
    setup_form(const centre_kind& kind, login_state& state, QWidget* parent = nullptr);

    QCheckBox* active_box() const;
    // "SSCommand1": the code change screen, modal.
    void open_code_change();

private:
    const centre_kind& kind_;
};

} // namespace kavon::centres
