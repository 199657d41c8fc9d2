#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kavon {
struct login_state;
class refilling_combo;
}

namespace kavon::parties {

// The person code and name change `file_unreal_rename_code`: a modal
// screen that gives one person a new code everywhere or a new name. It
// stays open after a change.
class person_rename_form : public QDialog {
    Q_OBJECT
public:
    explicit person_rename_form(login_state& state, QWidget* parent = nullptr);

    QCheckBox* code_mode() const { return code_mode_; }
    QCheckBox* name_mode() const { return name_mode_; }
    QLineEdit* old_code() const { return old_code_; }
    QLineEdit* new_code() const { return new_code_; }
    QLineEdit* new_name() const { return new_name_; }
    QLineEdit* new_family() const { return new_family_; }

    // Picks the person `code` in the list, as choosing it does; false when
    // the list has no such person.
    bool choose(const QString& code);
    // "Command1": the checks, the question, then the change. True when the
    // change was made.
    bool run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    void chose(int index);
    QWidget* box_named(const QString& name) const;

    login_state& state_;
    int width_ = 5;
    QCheckBox* code_mode_ = nullptr;
    QCheckBox* name_mode_ = nullptr;
    refilling_combo* list_ = nullptr;
    QLineEdit* old_code_ = nullptr;
    QLineEdit* new_code_ = nullptr;
    QLineEdit* new_name_ = nullptr;
    QLineEdit* new_family_ = nullptr;
    QLabel* family_label_ = nullptr;
    QString chosen_name_;
};

} // namespace kavon::parties
