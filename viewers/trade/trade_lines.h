#pragma once
// The lines of a trade document as its viewer works them out on screen:
// the company discounts, the value-added-tax marks, the additions and
// deductions, the spread of a document discount and the totals; and the
// arithmetic of one line while a user types in it. Headless: the grids'
// cells are field rows of texts; nothing here is ever stored. Amounts are
// exact (whole amounts, ten-thousandths in between), halves to even.
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "kit/fields/field_decl.h"
#include "kit/view/number_cells.h"

namespace kavon {
class connection;
}

namespace kavon::viewers::trade {

// The four sales viewers' recalculations differ in a few steps.
enum class sales_variant { invoice, sales_return, proforma, customer_request };

// A cell's number and a typed discount as the kit's number cells read them.
constexpr auto cell_number = &kit::typed_number;
using kit::discount_cell;

// The header boxes the recalculation reads.
struct sales_header {
    QString agent;      // the first sales agent's code
    QString customer;   // the customer's code
    QString date;       // the document date, "yyyy/mm/dd"
};

// The totals as their labels show them; `red` where a total is drawn red
// (not above 0), blue otherwise.
struct trade_totals {
    QString quantity;
    QString amount;
    QString takhfif;
    QString takhfif_s;      // the customer request's company discounts
    QString sayer;          // the additions and deductions
    QString tax;            // a purchase's tax additions
    QString approved;       // a request's approved quantities
    QString final_amount;
    bool sayer_red = true;
    bool final_red = true;
    bool coloured = true;   // the customer request draws its totals uncoloured
};

// The items' marks of a grid, read once per grid: whether value-added tax
// applies (`stock_part.arzesh` 0) and the units in a carton (`zarib1`).
struct item_facts {
    std::map<QString, int> arzesh;        // by trimmed item code; missing: no such item
    std::map<QString, decimal> zarib1;
};
item_facts read_item_facts(connection& conn, short company, const std::vector<kit::field_row>& lines);

// Recomputes the lines' company discounts (`takhfif_s`), their tax marks
// (`sample2`), the additions' amounts, the document discount's shares
// (`sample1`) and the totals, from what the two grids show. A run feeds the
// next through the cells it rewrites. Reads the discount rules and the
// item master; writes nothing.
trade_totals sales_recalc(connection& conn, short company, sales_variant variant, const sales_header& header,
                          std::vector<kit::field_row>& lines, std::vector<kit::field_row>& additions);

// A purchase document's recalculation: the lines' totals with their tax
// marks (`sample2`) and taxable base, then the additions: a row not ticked
// off (`tik` other than -1) with a name is worked out (a percentage of the
// lines, of the taxable base for a tax definition; a fixed deduction made
// negative); every row then counts by its definition (`sale_add_menus` by
// code, its `arzesh`): a tax row in V, an ordinary one in O when its `tik`
// is 0; a code without a definition counts nowhere. `sayer` shows O,
// `tax` V, `final_amount` A + V + O.
trade_totals purchase_recalc(const item_facts& facts, std::vector<kit::field_row>& lines,
                             std::vector<kit::field_row>& additions, const std::map<QString, int>& definitions);
// The `arzesh` of every addition definition of `company`, by trimmed code.
std::map<QString, int> read_addition_definitions(connection& conn, short company);

// A request's totals: the requested (`quantity`) and the approved
// (`quantity_ok`) quantities, each "###,##0.0#".
trade_totals quantity_totals(const std::vector<kit::field_row>& lines);

// What an edited cell does to its line, in the viewers that let typing
// recompute a line. `locked_fee`: the unit price column takes no typing and
// is looked up on every change of the quantity.
struct line_edit_context {
    short company = 0;
    sales_header header;
    bool locked_fee = false;
    bool look_up_price = true;   // a purchase line takes its price as typed
};
enum class line_cell { quantity, carton, fee, amount, takhfif_s, takhfif, other };
void edit_line(connection& conn, const line_edit_context& context, kit::field_row& line, line_cell cell);

// The keys a column takes while typed: digits, backspace, '.' and ','
// in the quantity, price and amount columns, '%' also in the discounts.
bool key_allowed(line_cell cell, char16_t key);

} // namespace kavon::viewers::trade
