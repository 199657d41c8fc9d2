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
    record::record_rights rights_now() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    login_state& state_;
};

} // namespace kavon::items
