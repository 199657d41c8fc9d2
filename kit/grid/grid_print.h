#pragma once
#include <QString>
#include <utility>
#include <vector>

namespace kavon {
class report_preview;
struct print_form_def;
struct report_context;
}

namespace kavon::kit {

class data_grid;

// A screen's print form over the rows of its grid: a copy of the rows the
// grid shows, in the user's sort and filter, all of them fetched.
report_preview* show_grid_print_form(const print_form_def& def, const report_context& context, data_grid& grid,
                                     const std::vector<std::pair<QString, QString>>& texts = {});

} // namespace kavon::kit
