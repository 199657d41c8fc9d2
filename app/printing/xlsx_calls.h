#pragma once
// The workbook library grids and charts are saved to Excel files through,
// loaded with the first workbook written (database/late_library.h): the
// program starts without it and the libraries it brings. Each call is
// written xlsx::name(...).
#include <mutex>
#include <xlsxwriter.h>

#include "database/db_error.h"
#include "database/late_library.h"

namespace kavon::xlsx {

#define KAVON_XLSX_CALLS(X)                                                                                            \
    X(chart_add_series) X(chart_series_set_categories) X(chart_series_set_name_range) X(chart_series_set_values)       \
    X(chart_title_set_name) X(chartsheet_activate) X(chartsheet_set_chart) X(format_set_num_format)                    \
    X(workbook_add_chart) X(workbook_add_chartsheet) X(workbook_add_format) X(workbook_add_worksheet)                  \
    X(workbook_close) X(workbook_new) X(workbook_new_opt) X(worksheet_right_to_left) X(worksheet_write_number)         \
    X(worksheet_write_string) X(lxw_workbook_free)

KAVON_LATE_CALLS(KAVON_XLSX_CALLS)

} // namespace kavon::xlsx
