#pragma once
#include <memory>

#include "kit/record/record_screen.h"

class QPushButton;

namespace kavon {
struct login_state;
}

namespace kavon::documents {
class choice_grid;
} // namespace kavon::documents

namespace kavon::secretariat {

class post_rules;

// The automation's posts and users `kavon_auto_adari`: one post at a time
// with its unit list and kind list on the two further pages, every post on
// the list tab.
class posts_form : public record::record_screen {
    Q_OBJECT
public:
    explicit posts_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);
    ~posts_form() override;

    static record::record_screen_declaration declaration();

    documents::choice_grid* unit_list() const { return units_; }
    documents::choice_grid* kind_list() const { return kinds_; }
    QPushButton* all_units_button() const { return all_units_; }
    QPushButton* all_kinds_button() const { return all_kinds_; }
    // The places the user answers for (referral place, copy place), on the
    // third page, saved with the post.
    documents::choice_grid* place_list() const { return places_; }

protected:
    record::record_rules& rules() override;
    void after_show(const kit::field_row& row) override;
    void clear_fields() override;
    void set_fields_enabled(bool on) override;
    bool before_save(kit::field_row& row, bool adding) override;
    bool own_input_changed() const override { return lists_typed_; }

private:
    void fill_choices();

    login_state& state_;
    std::unique_ptr<post_rules> rules_;
    documents::choice_grid* units_ = nullptr;
    documents::choice_grid* kinds_ = nullptr;
    documents::choice_grid* places_ = nullptr;
    QPushButton* all_units_ = nullptr;
    QPushButton* all_kinds_ = nullptr;
    bool lists_typed_ = false;
    bool showing_ = false;
};

} // namespace kavon::secretariat
