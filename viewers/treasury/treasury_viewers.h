#pragma once
// The treasury program's four viewers over the frame: received cheques,
// paid cheques, cash receipts and cash payments, one declaration each.
#include <QStringList>

#include "viewers/frame/viewer_descriptor.h"
#include "viewers/frame/viewer_part.h"
#include "viewers/frame/viewer_window.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace kavon::viewers::treasury {

namespace treasury_texts {
inline const QString received_caption = QStringLiteral("اسناد دريافت چک & نقدينگي ");
inline const QString paid_caption = QStringLiteral("اسناد پرداخت چك & نقدينگي ");
inline const QString cash_receipt_caption = QStringLiteral(" اسناد دريافت نقدي & نقدينگي ");
inline const QString cash_payment_caption = QStringLiteral(" اسناد پرداخت نقدي & نقدينگي ");
inline const QString returned = QStringLiteral("برگشتي");
inline const QString handed_over = QStringLiteral("تحويل شده");
inline const QString sales_list = QStringLiteral("ليست فاكتورهاي فروش");
inline const QString purchases_list = QStringLiteral("ليست فاکتورهاي خريد");
// The tab of the referral history and the answer: the cheques', the cash documents'.
inline const QString cheque_answer_tab = QStringLiteral("*اتوماسيون / تاييد سند");
inline const QString cash_answer_tab = QStringLiteral("اتوماسيون / تاييد سند");
} // namespace treasury_texts

// A cheque's state by its code, 1 to 8; another code: empty.
QString state_caption(const QVariant& code);
// The eight states' captions, in code order.
const QStringList& state_captions();
// The banks the received cheques' grid offers, in the list's order.
const QStringList& bank_names();

// An amount as "###,###", empty at 0.
QString amount_text(const QVariant& value);
// A currency amount as "###,##0.0#" (0 shows "0.0").
QString currency_text(const QVariant& value);
// The cash payment's currency: a number as an amount (0 empty), a name as it stands.
QString currency_name_text(const QVariant& value);

// One of the four viewers: what tells it from the others.
struct treasury_variant {
    QString form;
    QString caption;
    QString kind;            // in the document kinds' registry
    int no_sanad = 0;        // of `nagad_sanad`
    QStringList settings;
    QStringList layout_files;
    bool flags_by_right = true;   // the check boxes follow the session's rights
};

const treasury_variant& received_cheques();
const treasury_variant& paid_cheques();
const treasury_variant& cash_receipts();
const treasury_variant& cash_payments();

// A treasury viewer's own part, declared: its header and boxes on their
// tabs, the received cheques' grid with its total and each cheque's state
// history, the invoice links, the check boxes; and what it shows of a
// document.
class treasury_panel : public viewer_part {
    Q_OBJECT
public:
    treasury_panel(viewer_window& window, const treasury_variant& variant);
    void show_document() override;
    // The state history of the cheque of grid row `row`.
    void show_history(int row);
    // The voucher of the history's row `row`; true when its viewer opened.
    bool open_voucher(int row);
    const std::vector<kit::field_row>& history_rows() const { return history_rows_; }
    // What every activation restyles: the referral history, the invoice grids.
    void restyle() override;

    QTableWidget* cheques() const { return cheques_; }
    QTableWidget* history() const { return history_; }
    // The invoice grids by name ("SSDBGrid4", "SSDBGrid5"; the received
    // cheques' "SSDBGrid7", "SSDBGrid8" too); nullptr for another.
    QTableWidget* invoices(const QString& name) const;
    // A check box by name: the frame's corrected flag, else the panel's own.
    QCheckBox* flag(const QString& name) const;
    QPushButton* final_button() const { return button(QStringLiteral("final")); }   // shown, no action here

    // The cheque grid's columns.
    enum cheque_column {
        col_number, col_due, col_money, col_state, col_state_date, col_account, col_bank, col_branch,
        col_account_number, col_city, col_statement, col_remarks, col_voucher, col_person, col_babat, col_daftar,
        cheque_columns
    };
    // An invoice grid's columns after the received cheques' cheque number.
    enum invoice_column { inv_number, inv_amount, inv_previous_year, inv_return, invoice_columns };

private:
    viewer_window& window_;
    const treasury_variant& variant_;
    QTableWidget* cheques_ = nullptr;
    QTableWidget* history_ = nullptr;
    std::vector<QTableWidget*> invoices_;
    std::vector<kit::field_row> history_rows_;
};

inline treasury_panel* treasury_panel_of(viewer_window& window) { return qobject_cast<treasury_panel*>(window.part()); }
// Where a state's voucher button leads: the voucher viewer at the row's `hasab`.
const viewer_link& voucher_link();

viewer_descriptor treasury_viewer(const treasury_variant& variant);

} // namespace kavon::viewers::treasury
