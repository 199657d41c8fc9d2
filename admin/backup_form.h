#pragma once
#include "kit/settings/settings_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// `BACKUP_system`: backs the current year database up into one or several
// files, keeps the hour of the daily reminder and purges the save logs; a
// tool page of the settings kit (declared fields, one check pass, a run).
class backup_form : public kit::settings_page {
    Q_OBJECT
public:
    explicit backup_form(login_state& state, QWidget* parent = nullptr);

    // The button actions, as the buttons run them.
    void back_up();
    void purge();
    // Leaving the hour box stores the hour.
    void store_hour();

    QLineEdit* folder_box() const;
    QLineEdit* name_box() const;
    QComboBox* parts_box() const;
    QComboBox* hour_box() const;
    QCheckBox* compress_box() const;
    QLabel* reminder_label() const { return Label5; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Label5 = nullptr;
};

} // namespace kavon::admin
