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
// (`sum_TAMIR`), cleared with "پاك كن".
class repair_form : public numbered_record_form {
    Q_OBJECT
public:
    explicit repair_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    static record::record_screen_declaration declaration();
    QLabel* total() const { return total_; }
    // "پاك كن": the filters emptied, the result dropped, the steps walking
    // every document again.
    void clear_search();

protected:
    void show_card(const QString& label) override;
    std::optional<std::vector<QVariant>> search_keys() override;
    // An empty screen and a new document show the amount 0.
    void clear_fields() override;
    void prepare_new() override;

private:
    void show_zero_amount();
    QLabel* total_ = nullptr;
};

} // namespace kavon::assets
