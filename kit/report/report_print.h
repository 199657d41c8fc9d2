#pragma once
#include <QString>
#include <vector>

#include "services/reports/register_layout.h"

class QWidget;

namespace kavon {
struct print_form_def;
struct report_context;
}

namespace kavon::kit {

struct report_column;
struct report_print;
struct report_decl;
class report_screen;

// The print columns of a report grid: its shown columns in order, amounts
// "###,###" with page and running totals, quantities in each row's own
// format (the column per_row_format_field names) with totals, cheque
// states by their texts.
std::vector<register_column> report_print_columns(const std::vector<report_column>& columns);
// The column of a print's rows holding a quantity column's format per row.
QString per_row_format_field(const QString& column);
// The print form: the standard register with the running "جمع گزارش" on
// every page and the header fields the form echoes; the print's own
// columns when it declares them, else `columns`.
print_form_def report_print_def(const report_print& print, const std::vector<report_column>& columns);
// Declares the prints of a report (held by reference) with the print
// registry, each made from the report's declaration alone.
void declare_report_prints(const report_decl& decl);

// The header texts of a print: the period, or the current row's
// number and party.
struct report_print_header {
    QString first, second;
};
report_print_header report_print_header_of(const report_screen& screen, const report_print& print);
// The texts of a print's declared echoes, by field, as the screen stands.
struct report_print_echo_text {
    QString field, text;
};
std::vector<report_print_echo_text> report_print_echoes(const report_screen& screen, const report_print& print);

// The print form over the grid's rows, in its sort and filter, in its
// preview window; null (nothing shown) while the grid lists nothing.
QWidget* show_report_print(const report_screen& screen, const report_context& context, const report_print& print);

} // namespace kavon::kit
