#pragma once
#include "kit/settings/settings_page.h"
#include "secretariat/settings/automation_settings.h"

class QCheckBox;
class QLineEdit;

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The automation's settings `kavon_auto_setup`: the company's settings row
// on two pages, the doors to the chart, the posts and the secretariat's
// operations, save and close. Saving needs the settings right.
class automation_setup_form : public kit::settings_page {
    Q_OBJECT
public:
    explicit automation_setup_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    QCheckBox* check(const QString& name) const;
    QLineEdit* box(const QString& name) const;
};

} // namespace kavon::secretariat
