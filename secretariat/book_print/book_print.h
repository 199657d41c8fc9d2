#pragma once
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "services/reports/print_form.h"
#include "services/reports/report_layout.h"

class QWidget;

namespace kavon::kit {
class screen_view;
}

namespace kavon::secretariat {

// The print layouts of the letter books and cardex reports: one generator
// over the register layout, fed by a column table per layout. A layout
// prints the rows of the screen's letter grid in the grid's sort and
// filter, numbered from 1, under the standard register header (company
// lines, logo, title " گزارش " + the title of its key, fiscal year, print
// time) and the texts it takes from the screen (a remark, the date range,
// the key). Places and widths are in twips.

// One printed column after the row number: the caption over the field of
// the grid's model (its database column name, case ignored). `left` places
// it; -1 packs it against the column on its right.
struct print_column {
    QString caption;
    QString field;
    int width = 1500;
    int left = -1;
};

// A header text the print takes from the screen when it starts: the
// screen's property "print_header" (a map of field -> text) when it holds
// the field, else the control named below.
struct screen_text {
    enum class source {
        box,     // the text of the box named `control` (a date box: as typed, the empty mask included)
        combo,   // the current text of the combo named `control`
        key,     // the column `control` of the key list's current row (else the column at `key_position`)
    };
    QString field;          // the header field ("mdate1")
    QString label;          // the label right of it (": از تاريخ ثبت"); empty: none
    source from = source::box;
    QString control;
    int key_position = 0;
    int left = 0, top = 0, width = 0, height = 285;
    int label_width = 1100;
};

// The register's row number column and the margin beside it, in twips;
// the first and second header lines the screen's texts stand on.
constexpr int book_row_number_width = 436, book_margin = 140;
constexpr int book_first_line = 1800, book_second_line = 2100;

// The print width of a register of `columns`: the margin, the row number
// and every column.
int book_print_width(const std::vector<print_column>& columns);

// The header text of the box `field` (the control of the same name),
// labelled `label`, at `left` and `top`, `width` wide.
screen_text box_header(const QString& field, const QString& label, int left, int top, int width,
                       int label_width = 1100);

// Where the fixed header and footer parts stand; 0 keeps the register's place.
struct print_places {
    int company_left = 0;                   // the three company lines
    int title_left = 0;                     // `Label11`
    int footer_top = -1;                    // -1: the register's
    std::array<int, 4> footer_lefts{};      // "صفحه", PageNum1, "از", pagenum2
};

struct book_print_decl {
    QString form;          // the form and its layout file ("kavon_AUTO_book_IN_REP"), case ignored
    QString title_key;     // the title catalogue's key ("kavon_AUTO_book_in")
    QString title;         // the built-in caption of `Label11`
    QString marker;        // the fixed text `Label109` ("فقط نامه هاي وارده"); empty: none
    std::vector<print_column> columns;   // right to left, after "رديف"
    std::vector<screen_text> texts;
    print_places places;
    int header_height = 2715, detail_height = 350, footer_height = 315;
    QString grid = QStringLiteral("SSDBGrid1");   // the letter grid
    QString key_list = QStringLiteral("SSDBGrid2");
};

report_layout book_print_layout(const book_print_decl& decl);
print_form_def book_print_def(const book_print_decl& decl);

// The print form over the screen's letter grid, its texts filled; nullptr
// when the grid is missing or holds no row.
std::unique_ptr<print_form> book_print_form(const book_print_decl& decl, const kit::screen_view& screen,
                                            const report_context& context);
// The same shown in the report window; nullptr when nothing is printed.
QWidget* show_book_print(const book_print_decl& decl, const kit::screen_view& screen, const report_context& context);

// The nine layouts of the automation's incoming, outgoing and internal
// letter books, three column groups each.
const std::vector<book_print_decl>& automation_book_prints();
// The sixteen layouts of the automation's nine cardex reports.
const std::vector<book_print_decl>& automation_cardex_prints();
// The nine layouts of the secretariat's incoming, outgoing and internal
// letter books, three column groups each.
const std::vector<book_print_decl>& secretariat_book_prints();
// Both tables, for the print form registry.
std::vector<const book_print_decl*> automation_book_and_cardex_prints();
// The sixteen layouts of the secretariat's nine cardex reports.
const std::vector<book_print_decl>& secretariat_cardex_prints();

} // namespace kavon::secretariat
