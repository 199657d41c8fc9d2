#pragma once
#include <QWidget>

#include "kit/session.h"
#include "secretariat/settings/automation_settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The automation's settings `kavon_auto_setup`: the company's settings row
// on two pages, the doors to the chart, the posts and the secretariat's
// operations, save and close.
class automation_setup_form : public QWidget {
    Q_OBJECT
public:
    explicit automation_setup_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    // Loads the row (adding one of defaults when there is none).
    void load();
    // Stores what the boxes hold; true when stored.
    bool save();
    automation_settings shown() const;

    QCheckBox* check(const QString& name) const;
    QLineEdit* box(const QString& name) const;
    QPushButton* button(const QString& name) const;

private:
    void show_settings(const automation_settings& s);

    login_state& state_;
    kit::screen_access access_;
    automation_settings loaded_;
    QTabWidget* tabs_ = nullptr;
};

} // namespace kavon::secretariat
