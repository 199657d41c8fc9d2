#pragma once
#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "secretariat/exceptions/exception_lists.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kavon {
class persian_date_edit;
struct login_state;
namespace kit {
class data_grid;
}
namespace store {
class query_model;
}
}

namespace kavon::secretariat {

// A list screen of the secretariat's exception lists and its referral
// receipt: registration dates `mdate1` .. `mdate2`, the register rows or
// the kind and seen pairs its declaration gives, "محاسبه" lists, "سند"
// opens the current letter in its register.
//
// The rows listed keep what they were listed as: the kind's columns, the
// print layout, the register "سند" opens and the header texts follow the
// last listing; the boxes only choose the next one.
class exception_list_form : public QWidget {
    Q_OBJECT
public:
    exception_list_form(const exception_list_decl& decl, login_state& state, QWidget* parent = nullptr);
    ~exception_list_form() override;

    const exception_list_decl& declaration() const { return decl_; }
    persian_date_edit* from_date() const { return mdate1; }
    persian_date_edit* to_date() const { return mdate2; }
    QLineEdit* from_row() const { return mdaftar_num1; }   // null without the row range
    QLineEdit* to_row() const { return mdaftar_num2; }
    QCheckBox* input_box() const { return only_input; }    // null without the kind pair
    QCheckBox* output_box() const { return only_output; }
    QCheckBox* seen_box() const { return view1; }          // null without the seen pair
    QCheckBox* unseen_box() const { return view2; }
    kit::data_grid* grid() const { return SSDBGrid1; }
    store::query_model* rows() const { return model_; }

    // "محاسبه": a date or a register-row bound refused keeps the focus in
    // its box with its message and lists nothing; blank row boxes read "0".
    bool calculate();
    // "سند": the letter of the current row in its register (the kind last
    // listed), through the opener, when a row is listed and the user holds
    // the register's menu right.
    bool open_letter();

    // What the last listing listed (incoming before the first one) and
    // whether it listed seen letters.
    letters::letter_kind listed_kind() const { return listed_kind_; }
    bool listed_seen() const { return listed_seen_; }
    // The header texts of the print as the last listing was asked
    // (`mdate1`, `mdate2`, the register rows, `view`).
    const QVariantMap& listed_texts() const { return listed_texts_; }

private:
    void pair_clicked(QCheckBox* clicked, QCheckBox* other);
    // The grid's columns shown for the kind listed.
    void arrange_columns();
    letters::letter_kind chosen_kind() const;

    const exception_list_decl& decl_;
    login_state& state_;
    std::unique_ptr<letters::letter_store> incoming_, outgoing_;
    persian_date_edit* mdate1 = nullptr;
    persian_date_edit* mdate2 = nullptr;
    QLineEdit* mdaftar_num1 = nullptr;
    QLineEdit* mdaftar_num2 = nullptr;
    QCheckBox* only_output = nullptr;
    QCheckBox* only_input = nullptr;
    QCheckBox* view1 = nullptr;
    QCheckBox* view2 = nullptr;
    QPushButton* m_calc = nullptr;
    QPushButton* sanad = nullptr;
    kit::data_grid* SSDBGrid1 = nullptr;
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
