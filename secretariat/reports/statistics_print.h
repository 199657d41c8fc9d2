#pragma once
#include <memory>

#include "secretariat/reports/letter_statistics.h"
#include "services/reports/print_form.h"

class QWidget;

namespace kavon::secretariat::reports {

class statistics_screen;

// The print layout of a statistic: the screen's rows in its grid's order
// under the register header with the screen's dates, the four counts in
// "###,###" (zero empty), and at the foot of every page the page's sums
// ("جمع صفحه") over the sums of every row printed so far ("جمع گزارش").
report_layout statistic_layout(const statistic_decl& decl);
print_form_def statistic_print_def(const statistic_decl& decl);

// The print form over the screen's rows, its dates filled; nullptr when the
// grid holds no row.
std::unique_ptr<print_form> statistic_print_form(const statistics_screen& screen, const report_context& context);
// The same shown in the report window; nullptr when nothing is printed.
QWidget* show_statistic_print(const statistics_screen& screen, const report_context& context);

} // namespace kavon::secretariat::reports
