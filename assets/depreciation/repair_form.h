#pragma once
#include "kit/record/record_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::assets {

// The major repairs screen `amval_tamir`: the document with the asset's
// item code, name and unit looked up on leaving the label, the search
// tab and the result list.
class repair_form : public record::record_screen {
    Q_OBJECT
public:
    explicit repair_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    static record::record_screen_declaration declaration();

protected:
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void prepare_new() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_card(const QString& label);
    login_state& state_;
};

} // namespace kavon::assets
