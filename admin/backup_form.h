#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// `BACKUP_system`: backs the current year database up into one or several
// files, keeps the hour of the daily reminder and purges the save logs.
class backup_form : public QWidget {
    Q_OBJECT
public:
    explicit backup_form(login_state& state, QWidget* parent = nullptr);

    // The button actions, as the buttons run them.
    void back_up();
    void purge();
    // Leaving the hour box stores the hour.
    void store_hour();

    QLineEdit* folder_box() const { return Text1; }
    QLineEdit* name_box() const { return Text2; }
    QComboBox* parts_box() const { return mnumber; }
    QComboBox* hour_box() const { return mclock; }
    QCheckBox* compress_box() const { return with_compress; }
    QLabel* reminder_label() const { return Label5; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    login_state& state_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* mnumber = nullptr;
    QCheckBox* with_compress = nullptr;
    QComboBox* mclock = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* MDELETE = nullptr;
};

} // namespace kavon::admin
