#pragma once
// What the contract status screens list for the contract under the cursor,
// read in every fiscal year: its treasury documents with their accounts,
// its invoice or stock receipt lines, its goods with what was delivered
// and returned, and its schedule of amounts; and the figure of production
// performed on a contract.
#include <QString>
#include <QVariantList>
#include <vector>

namespace kavon::kit {
struct report_detail;
struct report_figure;
}

namespace kavon::contracts {

// The trimmed texts of a column of `rows`, each once, in the order met.
QVariantList distinct_texts(const std::vector<QVariantList>& rows, int column);

// `SSDBGrid5`: the final, not void treasury documents of `kinds` quoting
// the contract's number and party in every year, each with its account
// (`bank_name`: bank, branch and account number joined by commas); a
// document whose account is missing is not listed. Ordered by date.
kit::report_detail treasury_documents(const QString& money_column, const QString& tab, const QVariantList& kinds);

// `SSDBGrid6`: the lines of the final, not void invoices of `kind` (1 sale,
// 2 purchase) outside the pass-through ones whose lines quote the
// contract's number and whose header names its party, with the invoice's
// number, date and warehouse; ordered by invoice serial. The purchase grid
// also shows the invoice serial.
kit::report_detail invoice_lines(int kind, const QString& tab);

// `SSDBGrid6` of production: the lines of final stock receipts made by a
// production card (`tolid` not 0) quoting the contract's number, whatever
// their party; ordered by serial.
kit::report_detail production_lines(const QString& tab);

// `SSDBGrid4`: the contract's goods (each item and quantity once) with the
// quantities delivered and returned in every year: invoice lines of kind
// `kind` as invoice_lines counts them, returned those of pass-through
// invoices. Kind 0: production, delivered through stock receipts of
// production, nothing returned. A line whose item is no longer in the
// item register is not listed.
kit::report_detail delivered_goods(int kind, const QString& tab);

// `SSDBGrid2`: the contract's schedule of amounts, by date.
kit::report_detail payment_schedule(const QString& tab);

// The value of goods received from production against a contract: the
// amounts of lines of final stock receipts with a production card quoting
// its number, whatever their party.
kit::report_figure produced_figure(const QString& name);

} // namespace kavon::contracts
