#pragma once
#include <QWidget>

class QCheckBox;

namespace kavon {
struct login_state;
}

namespace kavon::centres {

struct centre_kind;

// The settings `center_setup` / `projeh_setup`: the company's switch that
// limits the shared pick list to active centres (projects), and the door
// to the code and name change.
class setup_form : public QWidget {
    Q_OBJECT
public:
    setup_form(const centre_kind& kind, login_state& state, QWidget* parent = nullptr);

    QCheckBox* active_box() const { return active_; }
    // "ok": writes the switch; the screen stays open. True when written.
    bool save();
    // "SSCommand1": the code change screen, modal.
    void open_code_change();

private:
    void load();

    const centre_kind& kind_;
    login_state& state_;
    QCheckBox* active_ = nullptr;
};

} // namespace kavon::centres
