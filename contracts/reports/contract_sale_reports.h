#pragma once
#include <QString>
#include <QVariantList>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::kit {
struct report_decl;
class report_years;
}

namespace kavon::contracts {

// The sale contracts seen from the cost side: the purchase-invoice lines
// bought for each, over every fiscal year whoever sold them; and what each
// earned against the cost of the goods issued for it.
const kit::report_decl& purchase_details_report();   // "gharar_sale_kharid"
const kit::report_decl& profit_report();             // "gharar_sale_sood"

// The lines of final, not void purchase invoices outside the pass-through
// ones, of every year, quoting contract `number`, by invoice serial: year,
// serial, factor, date, part, part_name, stock_name, person_name (the
// vendor), quantity, fee, amount; texts trimmed, decimals kept.
std::vector<QVariantList> purchase_lines(kit::report_years& years, short company, const QString& number);

void register_sale_reports();

} // namespace kavon::contracts
