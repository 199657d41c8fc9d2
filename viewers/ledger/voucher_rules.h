#pragma once
// What the voucher viewer shows, decided without widgets: the lines grid's
// 34 columns, the totals with the side of the balance, the labels
// of a line's sources and the links to them.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "database/store/declared_store.h"
#include "kit/view/shown_view.h"
#include "viewers/frame/viewer_descriptor.h"

namespace kavon::viewers::ledger {

namespace voucher_texts {
inline const QString caption = QStringLiteral("سند حسابداري  & حسابداري مالي");
inline const QString debit_side = QStringLiteral("بد");
inline const QString credit_side = QStringLiteral("بس");
inline const QString purchase = QStringLiteral("خريد");
inline const QString purchase_return = QStringLiteral("مرجوعي خريد");
inline const QString sale = QStringLiteral("فروش");
inline const QString sale_return = QStringLiteral("مرجوعي فروش");
inline const QString receipt = QStringLiteral("رسيد انبار");
inline const QString issue = QStringLiteral("حواله انبار");
inline const QString show_codes = QStringLiteral("كد حساب");    // the toggle in names mode
inline const QString show_names = QStringLiteral("نام حساب");   // the toggle in codes mode
inline const QString no_sale = QStringLiteral(" خطا اين شماره فاکتور فروش وجود ندارد ");
inline const QString no_sale_return = QStringLiteral(" خطا اين شماره فاکتور مرجوعي فروش وجود ندارد ");
inline const QString no_purchase = QStringLiteral(" خطا اين شماره فاکتور خريد وجود ندارد ");
inline const QString no_purchase_return = QStringLiteral(" خطا اين شماره فاکتور مرجوعي خريد وجود ندارد ");
inline const QString no_receipt = QStringLiteral(" خطا اين شماره رسيد انبار وجود ندارد ");
inline const QString no_issue = QStringLiteral(" خطا اين شماره حواله انبار وجود ندارد ");
} // namespace voucher_texts

// The lines grid's columns.
enum voucher_column {
    col_account_name = 0, col_account_code = 1, col_detail_name = 2, col_detail_code = 3, col_center = 4,
    col_project = 5, col_explain = 6, col_debit = 7, col_credit = 8, col_number1 = 9, col_number4 = 12,
    col_dollar = 13, col_no_dollar = 14, col_dollar_change = 15, col_quantity = 16, col_quantity_change = 17,
    col_check_number = 26, col_gharar = 27, voucher_column_count = 34
};
// The columns, each with how its cell shows a line (amounts grouped, 0 empty).
const std::vector<kit::shown_column>& voucher_columns();

// The totals of the lines and the side of the balance: debits over
// credits "بد", credits over debits "بس", the difference shown without its
// sign; balanced (or no lines): no side. Shown at load (`totals_of`) a sum
// or remainder of 0 is empty; recounted from the grid's cells when the
// grid loses the focus (`recount_of`) it shows "0".
struct voucher_totals {
    qint64 debit = 0;
    qint64 credit = 0;
    QString debit_text;
    QString credit_text;
    QString remainder_text;
    QString side;
};
voucher_totals totals_of(const std::vector<kit::field_row>& lines);
// From the debit and credit cells as the grid shows them ("3,500", empty).
voucher_totals recount_of(const QStringList& debit_cells, const QStringList& credit_cells);

// The labels of a line's sources, by name: a purchase or sale line marked
// as a return (its `kavon` not 0) names the return; a stock line of kind 1
// a receipt, else an issue; the treasury label by kind (1-4), else
// `previous_treasury`.
std::map<QString, QString> labels_of(const kit::field_row& line, const QString& previous_treasury = {});
// The purchase or sale a line names is a return when its `kavon` is not 0.
bool is_return(const kit::field_row& line);

// The viewer's layout: its part on the frame's first tab (header, lines and
// totals), then the line's details on inner tabs of their own. A box of
// the current line names its column there, which no header column bears.
const std::vector<kit::shown_part>& voucher_layout();

// The grid's columns the settings row shows (the contract, centre and
// project columns, the second detail), each with its width in pixels.
std::map<int, int> columns_shown_by(const store::declared_row& setup);

} // namespace kavon::viewers::ledger
