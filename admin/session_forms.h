#pragma once
#include <QDialog>

#include "admin/session_switch.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// What a company or year change does to the rest of the program besides the
// session: the main window's shared pick lists. The screens add the main
// window's rights, caption and year themselves.
void set_session_hooks(session::switch_hooks hooks);
session::switch_hooks session_hooks();

// After a change: the main window shows the new session and every other
// screen closes.
void show_new_session(login_state& state);

// What the company change and the year change share: the company list, the
// user's name and password, and the buttons `ok` and `anseraf`.
class session_change_form : public QDialog {
    Q_OBJECT
public:
    QComboBox* company_list() const { return list_company; }
    QLineEdit* user_box() const { return muser_name; }
    QLineEdit* password_box() const { return mpassword; }
    // "ok": the change; true when the session moved.
    virtual bool change() = 0;

protected:
    session_change_form(login_state& state, QWidget* parent);
    // The company list and the user's rows under the form's own rows, then
    // the buttons; Enter moves from the name to the password to `ok`.
    void add_company_and_user_rows(QVBoxLayout* outer, QFormLayout* form);
    // Offers the companies of the session's year, the current one chosen.
    void list_session_companies();
    // After a change: a refusal is shown and the form stays; a new session
    // is shown in the main window and the form closes.
    bool finish(const session::switch_result& r);

    login_state& state_;
    QComboBox* list_company = nullptr;
    QLineEdit* muser_name = nullptr;
    QLineEdit* mpassword = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* anseraf = nullptr;
};

// The company change `company_change`: another company of the same year,
// for a user of that company (name and password).
class company_change_form : public session_change_form {
    Q_OBJECT
public:
    explicit company_change_form(login_state& state, QWidget* parent = nullptr);
    bool change() override;

private:
    QLineEdit* mcompany_old = nullptr;
};

// The fiscal-year change `new_daftar`: a company of another year database
// of the same server, for a user of that year and company.
class new_daftar_form : public session_change_form {
    Q_OBJECT
public:
    explicit new_daftar_form(login_state& state, QWidget* parent = nullptr);

    QComboBox* year_list() const { return mnew_year; }
    // Refills the company list from the chosen year's database.
    void fill_companies();
    bool change() override;

private:
    QLineEdit* mactive_year = nullptr;
    QLineEdit* mactive_company_name = nullptr;
    QComboBox* mnew_year = nullptr;
};

} // namespace kavon::admin
