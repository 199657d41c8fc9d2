#pragma once
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QWidget;

namespace kavon {
class print_form;
struct print_form_def;
struct report_context;
}

namespace kavon::secretariat {

struct receipt_list_decl;
class receipt_list_form;

// The print form of a receipt list (`kavon_auto_rasead_in_rep`,
// `kavon_auto_RASEAD_OUT_REP`): the register of its letters with the
// empty column "محل امضاء", the screen's four filter boxes in its header.
print_form_def receipt_print_def(const receipt_list_decl& decl);

// The print form over the screen's listed rows as its grid shows them;
// null while the grid lists nothing.
std::unique_ptr<print_form> receipt_print_form(const receipt_list_form& screen, const report_context& context);
// The same, shown in its preview window.
QWidget* show_receipt_print(const receipt_list_form& screen, const report_context& context);

} // namespace kavon::secretariat
