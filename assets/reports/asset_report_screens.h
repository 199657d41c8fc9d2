#pragma once
// The asset report screens, each a declaration over the computed report
// frame, opened from the asset report tree by their form names.
#include <QString>
#include <vector>

#include "kit/report/computed_report.h"

namespace kavon::assets {

// The holdings by centre, project and warehouse, and by location.
const kit::computed_report_decl& holdings_report(const QString& form);
// The accumulated depreciation by centre, project and warehouse.
const kit::computed_report_decl& depreciation_report(const QString& form);
const kit::computed_report_decl& rollforward_report();
// The sale and the scrap results.
const kit::computed_report_decl& disposal_report(const QString& form);

// Every form name of these screens.
const std::vector<QString>& asset_report_forms();

// Shared parts of their declarations.
kit::filter_decl account_box();
kit::filter_decl month_box();

void register_asset_reports();

} // namespace kavon::assets
