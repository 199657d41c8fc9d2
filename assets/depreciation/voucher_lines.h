#pragma once
// The lines of a depreciation voucher: each line the twenty cells of the
// voucher grid as text, built from the booked depreciation (debit the
// expense account where the assets stood, credit the asset account),
// merged into the summary voucher and cleared of the dimensions an account
// does not take. Headless.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "assets/depreciation/depreciation_accounts.h"

namespace kavon {
class connection;
}

namespace kavon::assets {

// The cells of a line, in the grid's order.
namespace voucher_cell {
enum : int {
    account, detail, center, projeh, desc, debit, credit, dollar, no_dollar, dollar_change,
    nagad, no_nagad, kharid, forosh, gharar, check, number1, number2, number3, number4, count
};
}
using voucher_line = QStringList;

namespace voucher_texts {
inline const QString month_description = QString::fromUtf8(" استهلاك اموال براي ماه ");
inline const QString year_description = QString::fromUtf8(" استهلاك اموال ساليانه محاسبه در ماه ");
inline const QString clear_unknown_account =
    QString::fromUtf8(" حساب معين تعريف نشده است .... ادامه حذف امكان پذير نيست ");
} // namespace voucher_texts

// The ledger's settings of the company: the width of an account code's
// general-ledger part (3 or 4) and the serial of the year's first voucher.
struct ledger_setup {
    int col_width = 3;
    qint64 first_sanad = 1;
};
ledger_setup read_ledger_setup(connection& conn, short company);

// A blank line.
voucher_line blank_voucher_line();
// The numeric value of a cell: a whole number (grouping commas allowed),
// 0 when empty or no number.
qint64 cell_amount(const QString& cell);
// Sets the account code of a line and its level split: the first one and
// two characters, the general-ledger part of `col_width` characters and
// what follows the character after it.
void set_account(voucher_line& line, const QString& code, int col_width);

// The description every summary line gets.
QString summary_description(bool year_to_date, const QString& month_text);

// The expense account of each asset account (`amval_moein`: number ->
// moein), for the cards that name none of their own.
QHash<QString, QString> expense_accounts(connection& conn, short company);

// The two lines of each group, debit then credit, level split done, and
// their total; then merged as the summary merges them.
struct built_voucher {
    std::vector<voucher_line> lines;
    qint64 total = 0;
};
built_voucher build_voucher(const std::vector<depreciation_line>& source, const QHash<QString, QString>& expense_of,
                            int col_width, const QString& description);

// The summary voucher: the lines grouped by account, detail, centre,
// project, currency amount, kind and rate and the level split, debits and
// credits (and currency amounts) summed, groups summing to nothing
// dropped; debits first, by account and detail; each with `description`
// and no links.
std::vector<voucher_line> summarise(const std::vector<voucher_line>& lines, const QString& description);

// Empties, line by line, the centre, project and contract that a line's
// account forbids and its detail account when the account takes none. A
// line whose account is no subsidiary account of the chart stops it there
// (its index returned); the lines before keep their changes.
std::optional<int> clear_dimensions(connection& conn, short company, std::vector<voucher_line>& lines);

} // namespace kavon::assets
