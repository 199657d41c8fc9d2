#pragma once
#include <QVariantMap>
#include <memory>

#include "kit/list/range_list_screen.h"
#include "secretariat/exceptions/exception_lists.h"

class QCheckBox;

namespace kavon {
struct login_state;
namespace store {
class query_model;
}
}

namespace kavon::secretariat {

// A list screen of the secretariat's exception lists and its referral
// receipt, over the range list: registration dates `mdate1` .. `mdate2`, the register rows or
// the kind and seen pairs its declaration gives, "محاسبه" lists, "سند"
// opens the current letter in its register.
//
// The rows listed keep what they were listed as: the kind's columns, the
// print layout, the register "سند" opens and the header texts follow the
// last listing; the boxes only choose the next one.
class exception_list_form : public kit::range_list_screen {
    Q_OBJECT
public:
    exception_list_form(const exception_list_decl& decl, login_state& state, QWidget* parent = nullptr);
    ~exception_list_form() override;

    const exception_list_decl& declaration() const { return decl_; }
    QCheckBox* input_box() const { return tick(QStringLiteral("only_input")); }   // null without the kind pair
    QCheckBox* output_box() const { return tick(QStringLiteral("only_output")); }
    QCheckBox* seen_box() const { return tick(QStringLiteral("view1")); }         // null without the seen pair
    QCheckBox* unseen_box() const { return tick(QStringLiteral("view2")); }
    store::query_model* rows() const { return model_; }

    // "سند": the letter of the current row in its register (the kind last
    // listed), through the opener, when a row is listed and the user holds
    // the register's menu right.
    bool open_letter();
    bool open_row() override { return open_letter(); }

    // What the last listing listed (incoming before the first one) and
    // whether it listed seen letters.
    letters::letter_kind listed_kind() const { return listed_kind_; }
    bool listed_seen() const { return listed_seen_; }
    // The header texts of the print as the last listing was asked
    // (`mdate1`, `mdate2`, the register rows, `view`).
    const QVariantMap& listed_texts() const { return listed_texts_; }

protected:
    bool ready() const override { return incoming_ && model_; }
    // Lists the kind and the seen state ticked within the bounds.
    bool list(const kit::range_list_bounds& bounds) override;

private:
    // The grid's columns shown for the kind listed.
    void arrange_columns();
    letters::letter_kind chosen_kind() const;

    const exception_list_decl& decl_;
    std::unique_ptr<letters::letter_store> incoming_, outgoing_;
    store::query_model* model_ = nullptr;
    letters::letter_kind listed_kind_ = letters::letter_kind::incoming;
    bool listed_seen_ = true;
    QVariantMap listed_texts_;
};

// The view line of the seen letters' print.
QString seen_line(bool seen);

// Registers the six screens (the three receipt lists and the three
// exception lists) with the opener under their names.
void register_exception_list_forms();

} // namespace kavon::secretariat
