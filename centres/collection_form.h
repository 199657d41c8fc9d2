#pragma once
#include <memory>

#include "centres/collections.h"
#include "kit/record/record_screen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kavon {
struct login_state;
}

namespace kavon::centres {

struct centre_kind;
class collection_rules;

// The centre collections `center_collection` and the project collections
// `projeh_collection`: one collection with its grid of codes on the entry
// tab, every collection of the company on the list tab.
class collection_form : public record::record_screen {
    Q_OBJECT
public:
    collection_form(const centre_kind& kind, login_state& state, kit::screen_access access = {},
                    QWidget* parent = nullptr);
    ~collection_form() override;

    static record::record_screen_declaration declaration(const centre_kind& kind);

    QLineEdit* name_box() const;
    QTableWidget* lines() const { return grid_; }
    // Puts a code typed or picked in the code cell of `line`: the shared
    // list must hold it exactly; otherwise the invalid-value message, the
    // cell keeps what it had and false. A blank code empties the line.
    bool set_line(int line, const QString& code);
    // "کليه مراکز": one line per entry of the shared list, in its order.
    void fill_all();
    // "حذف رديف": removes the selected lines after the question.
    void delete_selected_lines();

protected:
    record::record_rules& rules() override;
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    bool before_save(kit::field_row& row, bool adding) override;
    bool own_input_changed() const override { return lines_typed_; }

private:
    std::vector<collection_line> typed_lines() const;
    void ensure_empty_last_line();
    void put(int line, const QString& code, const QString& name);

    const centre_kind& kind_;
    login_state& state_;
    std::unique_ptr<collection_rules> rules_;
    QTableWidget* grid_ = nullptr;
    bool lines_typed_ = false;
};

// Registers "center_collection" and "projeh_collection" with the form registry.
void register_collection_forms();

} // namespace kavon::centres
