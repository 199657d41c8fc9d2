#pragma once
#include <memory>

class QWidget;

namespace kavon {
class print_form;
struct print_form_def;
struct report_context;
}

namespace kavon::secretariat {

class misc_docs_form;

// The list of found miscellaneous documents `kavon_sanad_rep`: one line
// per document with its row number, from the right the number, the
// registration date, subject, class, group, archive place, archive date
// and remarks, under the registration dates of the search.
print_form_def misc_docs_print_def();

// The print form over the screen's list as its grid shows it (sort and
// filter); null while the list holds no document.
std::unique_ptr<print_form> misc_docs_print_form(const misc_docs_form& screen, const report_context& context);
// The same, shown in its preview window.
QWidget* show_misc_docs_print(const misc_docs_form& screen, const report_context& context);

} // namespace kavon::secretariat
