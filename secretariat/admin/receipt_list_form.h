#pragma once
#include <QWidget>
#include <memory>

#include "secretariat/admin/receipt_list.h"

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

// A receipt list screen: registration dates `mdate1` .. `mdate2`, register
// rows `mdaftar_num1` .. `mdaftar_num2`, "محاسبه" lists the finalised
// letters, "سند" opens the current one in its register.
class receipt_list_form : public QWidget {
    Q_OBJECT
public:
    receipt_list_form(const receipt_list_decl& decl, login_state& state, QWidget* parent = nullptr);
    ~receipt_list_form() override;

    const receipt_list_decl& declaration() const { return decl_; }
    persian_date_edit* from_date() const { return mdate1; }
    persian_date_edit* to_date() const { return mdate2; }
    QLineEdit* from_row() const { return mdaftar_num1; }
    QLineEdit* to_row() const { return mdaftar_num2; }
    kit::data_grid* grid() const { return SSDBGrid1; }
    // The listed letters (null before the first listing).
    store::query_model* rows() const { return model_; }

    // "محاسبه": blank row boxes become "0"; a date or a row bound refused
    // keeps the focus in its box with its message, and nothing is listed.
    bool calculate();
    // "سند": the current letter in its register screen, through the opener,
    // when a row is listed and the user holds the register's right.
    bool open_letter();

    // The filter boxes as the print's header shows them.
    std::vector<std::pair<QString, QString>> header_texts() const;

private:
    const receipt_list_decl& decl_;
    login_state& state_;
    std::unique_ptr<letters::letter_store> letters_;
    persian_date_edit* mdate1 = nullptr;
    persian_date_edit* mdate2 = nullptr;
    QLineEdit* mdaftar_num1 = nullptr;
    QLineEdit* mdaftar_num2 = nullptr;
    QPushButton* m_calc = nullptr;
    QPushButton* sanad = nullptr;
    kit::data_grid* SSDBGrid1 = nullptr;
    store::query_model* model_ = nullptr;
};

// Registers both receipt lists with the opener under their names.
void register_receipt_list_forms();

} // namespace kavon::secretariat
