#pragma once
#include "assets/depreciation/numbered_record_form.h"

class QLabel;

namespace kavon {
struct login_state;
}

namespace kavon::assets {

// The major repairs screen `amval_tamir`: the document with the asset's
// item code, name and unit looked up on leaving the label, the search
// tab and the result list with the total of its repair amounts
// (`sum_TAMIR`).
class repair_form : public numbered_record_form {
    Q_OBJECT
public:
    explicit repair_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    static record::record_screen_declaration declaration();
    QLabel* total() const { return total_; }

protected:
    void show_card(const QString& label) override;
    std::optional<std::vector<QVariant>> search_keys() override;

private:
    QLabel* total_ = nullptr;
};

} // namespace kavon::assets
