#pragma once
#include <QMetaType>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "assets/depreciation/depreciation_accounts.h"
#include "kit/report/report_screen.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kavon {
struct login_state;
}

namespace kavon::assets {

// What the voucher builder is opened with: the month as the list shows it
// and the lines of the last computation.
struct voucher_handoff {
    QString month_text;
    std::vector<depreciation_line> month_lines;
    std::vector<depreciation_line> year_lines;
};

// The depreciation by asset account `amval_asset_moein`: the month list,
// "محاسبه" filling the account rows with their sums, the cards of the
// current account on the second tab as it is entered, the voucher builder
// and the asset card opened from its buttons.
class account_depreciation_screen : public kit::report_screen {
    Q_OBJECT
public:
    explicit account_depreciation_screen(login_state& state, QWidget* parent = nullptr);
    ~account_depreciation_screen() override;

    static const QString form;
    static const kit::report_decl& declared();

    QComboBox* month_list() const { return month_; }
    QLabel* sum_label(const QString& box) const;
    const account_run& last_run() const { return run_; }
    bool computed() const { return computed_; }
    // The builder's hand-off as the screen stands: the list's month text
    // and the lines of the last computation.
    voucher_handoff handoff() const;
    // "توليد سند حسابداري": opens the builder while accounts are listed.
    bool open_voucher();
    // The cards of the current account under the month the list shows.
    void fill_cards();

protected:
    bool run_sheets() override;

private:
    login_state& state_;
    QComboBox* month_ = nullptr;
    QPushButton* voucher_ = nullptr;
    std::map<QString, QLabel*> sums_;
    account_run run_;
    bool computed_ = false;
};

void register_account_depreciation();

} // namespace kavon::assets

Q_DECLARE_METATYPE(kavon::assets::voucher_handoff)
