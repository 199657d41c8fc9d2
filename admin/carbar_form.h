#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "access/user_repository.h"
#include "admin/rights_ticks.h"
#include "kit/record/record_screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

class right_grid_model;

// The user screen `carbar`: a user's own values on the entry tab, the menu
// rights and the report rights on two tabs of ticked grids. Users of every
// company are stepped through by their code.
class carbar_form : public record::record_screen {
    Q_OBJECT
public:
    explicit carbar_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~carbar_form() override;

    static record::record_screen_declaration declaration();

    rights_ticks& ticks() { return ticks_; }
    // Redraws every grid after the ticks were changed directly.
    void refresh_grids();
    // The tick and clear buttons.
    void tick_all_rights();
    void tick_menu_tab(bool on);
    void tick_report_tab(bool on);

    QTabWidget* menu_tabs() const { return SSTab2; }
    QTabWidget* report_tabs() const { return SSTab3; }
    QTableView* menu_grid(int tab) const;
    QTableView* report_grid(int tab) const;
    // Chooses the user's company in the company list (as picking it does).
    bool choose_company(short company);
    // Loads the user picked in the name list.
    void pick_user(int serial);
    QComboBox* name_list() const { return mname; }

protected:
    record::record_rules& rules() override;
    std::optional<QVariant> opening_key() override;
    bool show_record(const QVariant& key) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    void prepare_new() override;
    store::save_outcome save_record(bool adding) override;
    void after_save(const QVariant& key) override;
    QString delete_refusal(const QVariant& key) override;
    store::save_outcome delete_record(const QVariant& key) override;
    void after_delete() override;

private:
    void fill_user_list();
    void fill_company_list();
    void pick_backup_folder();
    short chosen_company() const;

    login_state& state_;
    rights_ticks ticks_;
    std::unique_ptr<record::record_rules> rules_;
    std::optional<user_record> loaded_;
    std::vector<right_grid_model*> menu_models_;
    std::vector<right_grid_model*> report_models_;
    std::vector<QTableView*> menu_views_;
    std::vector<QTableView*> report_views_;

    QLineEdit* mserial = nullptr;
    QComboBox* mname = nullptr;
    QLineEdit* mpass_word = nullptr;
    QComboBox* list_company = nullptr;
    QComboBox* mzarib_resize = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QPlainTextEdit* mbackup_place = nullptr;
    QPushButton* mfind21 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QTabWidget* SSTab3 = nullptr;
};

} // namespace kavon::admin
