#pragma once
#include <memory>

#include "kit/record/record_screen.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace kavon {
struct login_state;
class connection;
}

namespace kavon::items {

// The warehouse screen `stock_stock`: code, name, the two costing methods,
// the ledger and detail accounts with their names, remarks; the list tab of
// every warehouse.
class warehouse_form : public record::record_screen {
    Q_OBJECT
public:
    explicit warehouse_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~warehouse_form() override;

    static record::record_screen_declaration declaration();
    QLineEdit* box(const QString& name) const;
    QComboBox* list(const QString& name) const;

protected:
    QString delete_refusal(const QVariant& key) override;
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    bool before_save(kit::field_row& row, bool adding) override;
    record::record_rights rights_now() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    connection& conn();
    void fill_accounts(QComboBox* combo, int level);
    bool account_picked(QComboBox* combo);

    login_state& state_;
    QComboBox* calculate_ = nullptr;
    QComboBox* calculate_sec_ = nullptr;
    QComboBox* moein_ = nullptr;
    QComboBox* taf_ = nullptr;
    QLabel* moein_name_ = nullptr;
    QLabel* taf_name_ = nullptr;
    QString chosen_moein_, chosen_taf_;
};

} // namespace kavon::items
