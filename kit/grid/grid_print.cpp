#include "kit/grid/grid_print.h"

#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "services/reports/report_windows.h"

namespace kavon::kit {

report_preview* show_grid_print_form(const print_form_def& def, const report_context& context, data_grid& grid,
                                     const std::vector<std::pair<QString, QString>>& texts)
{
    // The proxy, not the source: the print follows the grid's sort and filter.
    return show_print_form(def, context, *grid.proxy(), texts);
}

} // namespace kavon::kit
