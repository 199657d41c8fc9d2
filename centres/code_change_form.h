#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kavon {
struct login_state;
class refilling_combo;
}

namespace kavon::centres {

struct centre_kind;

// The code and name change `center_rename_code` / `projeh_rename_code`: a
// modal screen that moves every use of one centre's (project's) code to
// another defined code, or renames it. It stays open after a run.
class code_change_form : public QDialog {
    Q_OBJECT
public:
    code_change_form(const centre_kind& kind, login_state& state, QWidget* parent = nullptr);

    QCheckBox* with_final() const { return with_final_; }
    QCheckBox* code_mode() const { return code_mode_; }
    QCheckBox* name_mode() const { return name_mode_; }
    QComboBox* old_list() const;
    QLineEdit* old_code() const { return old_code_; }
    QLineEdit* new_code() const { return new_code_; }
    QLineEdit* new_name() const { return new_name_; }

    // Picks the entry of `code` in the list of centres, as choosing it does;
    // false when the list has no such code.
    bool choose(const QString& code);
    // "Command1": checks, the final documents unless `with_final` is ticked,
    // the question, then the change. True when the change was made.
    bool run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    void fill_with(const QString& text, bool exact);
    QWidget* box_named(const QString& name) const;

    const centre_kind& kind_;
    login_state& state_;
    QCheckBox* with_final_ = nullptr;
    QCheckBox* code_mode_ = nullptr;
    QCheckBox* name_mode_ = nullptr;
    refilling_combo* list_ = nullptr;
    QLineEdit* old_code_ = nullptr;
    QLineEdit* new_code_ = nullptr;
    QLineEdit* new_name_ = nullptr;
    QString chosen_name_;
};

} // namespace kavon::centres
