/*
 * Binds the header's list of workbook calls to the libxlsxwriter library.
 */
#include "app/printing/xlsx_calls.h"

namespace kavon::xlsx {

KAVON_LATE_LIBRARY(KAVON_XLSX_CALLS, "libxlsxwriter.so.4")

} // namespace kavon::xlsx
