#pragma once
#include "kit/settings/settings_page.h"
#include "secretariat/settings/automation_settings.h"

class QCheckBox;
class QLineEdit;

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The settings screen of one edition over the company's settings row, on
// two pages, with save and close; saving needs the edition's menu right.
// The automation's `kavon_auto_setup` offers register modes 1 to 3, the
// typed number switches, and doors to the chart, the posts and the
// secretariat's operations; the secretariat's `kavon_setup` offers modes 0
// to 5 and the doors to the letter export, import and final-finalise.
class setup_form : public kit::settings_page {
    Q_OBJECT
public:
    setup_form(login_state& state, settings_edition edition, kit::screen_access access = {}, QWidget* parent = nullptr);

    QCheckBox* check(const QString& name) const;
    QLineEdit* box(const QString& name) const;
};

// The automation's settings screen `kavon_auto_setup`.
class automation_setup_form : public setup_form {
    Q_OBJECT
public:
    explicit automation_setup_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr)
        : setup_form(state, settings_edition::automation, access, parent) {}
};

} // namespace kavon::secretariat
