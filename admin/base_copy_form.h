#pragma once
#include "admin/base_copy_rules.h"
#include "kit/settings/settings_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

class base_group_picker;

// `new_year`, `new_year_company` and `new_server`: one screen in three
// variants that copies chosen base-data groups of the current company into
// another year, another company or another server; a tool page of the
// settings kit (the target's boxes declared per variant, one check pass
// with the questions, the copy as its run).
class base_copy_form : public kit::settings_page {
    Q_OBJECT
public:
    base_copy_form(copy_kind kind, login_state& state, QWidget* parent = nullptr);

    // The confirm button: the checks, the two questions, the copy.
    void confirm();
    // Fills the company box from the target (on opening it, for the server copy).
    void list_companies();
    // The screen's input as the copy reads it.
    copy_input input() const;

    base_group_picker* picker() const { return picker_; }
    QComboBox* year_box() const;
    QLineEdit* year_line() const;
    QComboBox* server_box() const;
    QComboBox* company_box() const;
    QCheckBox* all_companies_box() const;

private:
    static kit::settings_page_decl declaration(copy_kind kind, login_state& state, base_copy_form* form);
    std::optional<store::save_outcome> check();
    store::save_outcome copy();
    void focus(const QString& name);

    copy_kind kind_;
    base_group_picker* picker_ = nullptr;
};

} // namespace kavon::admin
