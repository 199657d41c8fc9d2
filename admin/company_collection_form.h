#pragma once
#include <memory>
#include <optional>

#include "admin/admin_common.h"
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
    explicit company_collection_form(login_state& state, admin_access access = {}, QWidget* parent = nullptr);
    ~company_collection_form() override;

    static record::record_screen_declaration declaration();

    QLineEdit* name_box() const { return mname; }
    QPlainTextEdit* note() const { return mattach; }
    QTableWidget* members() const { return grid_; }
    // Puts a company on a member line, as picking it from the drop-down
    // does; false (with the invalid-value message) when no company has
    // that code.
    bool set_member(int line, short company);
    // "حذف رديف": removes the selected lines after the question.
    void delete_selected_lines();

protected:
    record::record_source& source() override;
    bool show_record(const QVariant& key) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    void prepare_new() override;
    std::optional<QVariant> save_record() override;
    bool delete_record(const QVariant& key) override;
    std::vector<record::list_row> list_rows() override;
    record::record_rights rights_now() override;

private:
    companies::company_collection from_boxes() const;
    void ensure_empty_last_line();

    login_state& state_;
    admin_access access_;
    std::unique_ptr<record::record_source> source_;
    std::optional<companies::company_collection> loaded_;
    QString old_name_;

    QLineEdit* mserial = nullptr;
    QLineEdit* mname = nullptr;
    QPlainTextEdit* mattach = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* del_row = nullptr;
};

} // namespace kavon::admin
