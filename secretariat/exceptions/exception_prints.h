#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "secretariat/book_print/book_print.h"
#include "secretariat/letters/letter_store.h"

class QWidget;

namespace kavon::kit {
class screen_view;
}

namespace kavon::secretariat {

class exception_list_form;

// The print layouts of the referral receipt and of the exception lists,
// declared over the letter books' generator: `kavon_RASEAD_ARJA_REP`,
// `kavon_ARJA_date_REP`, `kavon_baygan_rep` / `kavon_baygan1_rep` and
// `kavon_nameh_view_rep` / `kavon_nameh_view1_rep`.
struct exception_print {
    book_print_decl layout;
    QString screen;                      // the screen whose rows it prints
    letters::letter_kind kind = letters::letter_kind::incoming;   // the kind of rows it prints
    int title_width = 3540;              // `Label11`
};
const std::vector<exception_print>& exception_prints();
const exception_print* find_exception_print(const QString& form);

report_layout exception_print_layout(const exception_print& print);
print_form_def exception_print_def(const exception_print& print);

// The print form of the screen's listed rows. A kind pair's screen prints
// the layout of the kind it listed, whichever of its two layouts was asked
// for; its header carries the texts the rows were listed with. Null while
// the grid lists nothing.
std::unique_ptr<print_form> exception_print_form(const QString& asked, const exception_list_form& screen,
                                                 const report_context& context);
QWidget* show_exception_print(const QString& asked, const kit::screen_view& screen, const report_context& context);

} // namespace kavon::secretariat
