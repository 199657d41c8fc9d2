#pragma once
#include <memory>
#include <optional>

#include "admin/company_collections.h"
#include "kit/record/record_screen.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// The company collections `company_collection`: one collection with its
// member grid on the entry tab, every collection on the list tab.
class company_collection_form : public record::record_screen {
    Q_OBJECT
public:
    explicit company_collection_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~company_collection_form() override;

    static record::record_screen_declaration declaration();

    QLineEdit* name_box() const;
    QPlainTextEdit* note() const;
    QTableWidget* members() const { return grid_; }
    // Puts a company on a member line, as picking it from the drop-down
    // does; false (with the invalid-value message) when no company has
    // that code.
    bool set_member(int line, short company);
    // "حذف رديف": removes the selected lines after the question.
    void delete_selected_lines();

protected:
    record::record_rules& rules() override;
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    bool before_save(kit::field_row& row, bool adding) override;
    bool own_input_changed() const override { return members_typed_; }

private:
    std::vector<companies::collection_member> typed_members() const;
    void ensure_empty_last_line();

    login_state& state_;
    std::unique_ptr<record::record_rules> rules_;
    bool members_typed_ = false;

    QTableWidget* grid_ = nullptr;
    QPushButton* del_row = nullptr;
};

} // namespace kavon::admin
