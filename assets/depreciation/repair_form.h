#pragma once
#include "assets/depreciation/numbered_record_form.h"

namespace kavon {
struct login_state;
}

namespace kavon::assets {

// The major repairs screen `amval_tamir`: the document with the asset's
// item code, name and unit looked up on leaving the label, the search
// tab and the result list.
class repair_form : public numbered_record_form {
    Q_OBJECT
public:
    explicit repair_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    static record::record_screen_declaration declaration();

protected:
    void show_card(const QString& label) override;
};

} // namespace kavon::assets
