#pragma once
#include <QWidget>

#include "admin/base_copy_rules.h"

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
// another year, another company or another server.
class base_copy_form : public QWidget {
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
    QComboBox* year_box() const { return year_combo_; }
    QLineEdit* year_line() const { return year_line_; }
    QComboBox* server_box() const { return mnew_server; }
    QComboBox* company_box() const { return list_company; }
    QCheckBox* all_companies_box() const { return mall_company; }

private:
    void focus(const QString& name);
    copy_kind kind_;
    login_state& state_;
    base_group_picker* picker_ = nullptr;
    QComboBox* year_combo_ = nullptr;   // year copy: the server's years
    QLineEdit* year_line_ = nullptr;    // server copy: a typed year
    QComboBox* mnew_server = nullptr;
    QComboBox* list_company = nullptr;
    QCheckBox* mall_company = nullptr;
};

} // namespace kavon::admin
