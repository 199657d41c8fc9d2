#pragma once
#include <QString>
#include <QWidget>

#include "assets/depreciation/account_depreciation_screen.h"
#include "assets/depreciation/voucher_lines.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kavon {
struct login_state;
namespace kit {
class line_grid;
}
}

namespace kavon::assets {

// The depreciation voucher builder `amval_sanad_generate`: the voucher
// lines built from the hand-off of the depreciation by account (the month
// or, ticked, the year so far), merged into the summary voucher, cleared of
// the dimensions their accounts do not take, edited with the four pickers,
// and posted.
class voucher_form : public QWidget {
    Q_OBJECT
public:
    voucher_form(login_state& state, voucher_handoff handoff, QWidget* parent = nullptr);

    static const QString form;

    kit::line_grid* grid() const { return grid_; }
    QCheckBox* year_to_date() const { return check1_; }
    QLabel* sum_debit() const { return sum_debit_; }
    QLabel* sum_credit() const { return sum_credit_; }
    const ledger_setup& setup() const { return setup_; }

    // The buttons' actions.
    void build();
    void summarise_lines();
    void clear_dimensions_asked();
    void insert_line();
    void delete_lines();
    // True when the voucher was posted (the screen then closes).
    bool post();

private:
    QString description() const;
    void set_lines(const std::vector<voucher_line>& lines);
    void current_line_changed(int row);
    bool account_usable(int column, const QString& code);

    login_state& state_;
    voucher_handoff handoff_;
    ledger_setup setup_;
    kit::line_grid* grid_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QLabel* sum_debit_ = nullptr;
    QLabel* sum_credit_ = nullptr;
    QLineEdit* col_name_ = nullptr;
    QLineEdit* moein_name_ = nullptr;
    QLineEdit* taf_name_ = nullptr;
    QLineEdit* center_name_ = nullptr;
};

void register_voucher_form();

} // namespace kavon::assets
