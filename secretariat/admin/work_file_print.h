#pragma once
#include <QWidget>
#include <memory>

#include "services/reports/print_form.h"

namespace kavon {
struct report_context;
}

namespace kavon::secretariat {

class work_file_form;

// The secretariat's list of work dossiers (`kavon_file_rep`): the rows the
// dossier screen's search put on its list tab, in the grid's sort and
// filter, as a register of code, date, name, subject and binder under
// "ليست پرونده ها".
print_form_def work_file_print_def();
// The print form over the listed rows; null while the list tab lists
// nothing.
std::unique_ptr<print_form> work_file_print_form(const work_file_form& screen, const report_context& context);
// Previews it; nothing (null) while the list tab lists nothing.
QWidget* show_work_file_print(const work_file_form& screen, const report_context& context);

} // namespace kavon::secretariat
