#pragma once
#include <memory>

#include "kit/list/range_list_screen.h"
#include "secretariat/admin/receipt_list.h"

namespace kavon {
struct login_state;
namespace store {
class query_model;
}
}

namespace kavon::secretariat {

// A receipt list screen, over the range list: registration dates `mdate1`
// .. `mdate2`, register rows `mdaftar_num1` .. `mdaftar_num2`, "محاسبه"
// lists the finalised letters, "سند" opens the current one in its register.
class receipt_list_form : public kit::range_list_screen {
    Q_OBJECT
public:
    receipt_list_form(const receipt_list_decl& decl, login_state& state, QWidget* parent = nullptr);
    ~receipt_list_form() override;

    const receipt_list_decl& declaration() const { return decl_; }
    // The listed letters (null before the first listing).
    store::query_model* rows() const { return model_; }

    // "سند": the current letter in its register screen, through the opener,
    // when a row is listed and the user holds the register's right.
    bool open_letter();
    bool open_row() override { return open_letter(); }

    // The filter boxes as the print's header shows them.
    std::vector<std::pair<QString, QString>> header_texts() const;

protected:
    bool ready() const override { return letters_ && model_; }
    // Lists the finalised letters within the bounds.
    bool list(const kit::range_list_bounds& bounds) override;

private:
    // Reads the greatest finalised row and date beside the window.
    void read_far_bounds(store::value_statement statement);

    const receipt_list_decl& decl_;
    std::unique_ptr<letters::letter_store> letters_;
    // What the list opened with: the finalised letters' dates then.
    receipt_bounds opened_;
    store::query_model* model_ = nullptr;
    std::shared_ptr<store::background_value> far_;
};

// Registers both receipt lists with the opener under their names.
void register_receipt_list_forms();

} // namespace kavon::secretariat
