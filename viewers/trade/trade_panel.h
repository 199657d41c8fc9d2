#pragma once
// The viewer's own part of every trade viewer, declared by a layout over
// the kit's read-only view: the
// header boxes with their captions and link buttons, the marks, the lines
// grid with its columns' display formats and on-screen arithmetic, the
// additions grid, the totals and the viewer's inner pages. What the
// settings rows and the document decide (captions, hidden, locked and
// wide columns, the boxes' texts) comes from the layout's functions.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "kit/view/shown_document.h"
#include "viewers/frame/viewer_descriptor.h"
#include "viewers/frame/viewer_part.h"
#include "viewers/trade/trade_lines.h"

class QCheckBox;
class QTableWidget;

namespace kavon::viewers {
class viewer_window;
class viewer_rules;
}

namespace kavon::viewers::trade {

// The invoices' line columns in the order their grids show them, but those
// `left_out`; the unit price in `fee_format` (empty: whole rials).
std::vector<kit::shown_column> invoice_line_columns(const QStringList& left_out, const QString& fee_format = {});

// The viewer's inner pages: the remarks, the additions grid, or boxes three
// to a row with ticks (name, caption) and the frame's flag boxes below them.
kit::shown_part remarks_page(const QString& title);
kit::shown_part additions_page(const QString& title);
kit::shown_part boxes_page(const QString& title, const std::vector<kit::captioned_box_row>& boxes,
                           const std::vector<kit::named_text>& ticks = {}, const QStringList& flags = {});

// What the settings and the document decide of the display, with the
// texts of the boxes their columns do not say (a document not found: all
// of them) and the states of the ticks no column says.
struct trade_display : kit::shown_display {
    std::map<QString, QString> boxes;
    std::map<QString, bool> ticks;
};

// How the panel works its totals out: the sales or purchase recalculation,
// or the request's two quantity totals (requested, approved).
enum class recalc_kind { sales, purchase, quantities };

struct trade_layout {
    sales_variant variant = sales_variant::invoice;
    recalc_kind recalc = recalc_kind::sales;
    std::vector<kit::shown_column> columns;
    // The settings rows whose switches show the line columns and whose
    // texts caption them (kit::column_shown, column_caption); none: every
    // column shown but the working ones, under its own caption.
    QString switches;
    QString captions;
    std::vector<kit::captioned_box_row> header;    // three to a row
    QStringList hidden_boxes;                  // held, not shown (codes; their columns bound as the others)
    std::vector<kit::named_text> marks;        // ticks shown beside the header
    bool final_mark = true;                    // the button that shows whether the document is final
    std::vector<kit::shown_part> pages;
    std::vector<kit::named_text> totals;       // label name, caption
    QStringList editable;                      // fields that take typing (unless locked)
    bool look_up_price = true;                 // a typed quantity looks the unit price up
    // Labels `mtakmil<n>` captioned by the switches row's `takmil<m>`, as
    // pairs (n, m), where `display` does not caption them.
    std::vector<std::pair<int, int>> setting_captions;
    // The switches row's `fee_edit_<of>` and `takhfif_edit_<of>` lock the
    // unit price and the company discount where set; empty: neither.
    QString locks_of;
    std::function<trade_display(const viewer_rules& rules, const viewer_document& doc)> display;
    bool returned = false;                     // the lines' quantities and amounts shown with their signs turned
};

// The pairs (n, n) of setting_captions, n from 1 to `last`.
std::vector<std::pair<int, int>> numbered_captions(int last);
// The party, agent and warehouse codes an invoice holds unseen.
const QStringList& held_codes();
// An invoice's first pages: its remarks under `remarks` and its additions.
std::vector<kit::shown_part> invoice_pages(const QString& remarks);

// The descriptor a trade viewer starts from: keyed by serial, its panel
// of `layout` (kept by the descriptor and its panels), its layout file named
// after its form, its marks captioned by the first of its `settings` rows
// and its changes kept in `history` (none: no history).
viewer_descriptor trade_descriptor(trade_layout layout, QString form, QString caption, QString kind,
                                   QStringList settings = {}, QString history = {});

// What an invoice or a return of either family is besides its layout.
struct book_kind {
    const char* form;
    const QString& caption;
    const char* kind;
    QVariantList kinds;        // the documents' `no_sanad`, a return's earlier years' first
    int sign;                  // the lines' quantity sign: 1 an invoice's, -1 a return's
    const char* setup;         // the family's settings row
    const char* history;       // where the family's changes are kept
    const char* stock_form;    // the viewer of its stock document, of kind `stock_kind`
    int stock_kind;            // 2: an issue, 1: a receipt
    int issued_at;             // the `by_pass` of an invoice whose stock document is an issue
    const char* stock_label;   // the label captioning its stock document's box
    QStringList named = {};    // the header's persons named (add_person_names)
};
// The viewer of `kind` over `layout`: the family's settings (its stock
// settings captioning the columns), the held codes before the layout's
// hidden boxes, the cancelled mark before its marks and a return's
// earlier-years mark after them, the boxes of the stock document (an
// issue or a receipt: an invoice's by its `by_pass`, a return's by its
// kind) and the voucher with their buttons after its header, the document
// read with its serial entries, additions and named persons.
viewer_descriptor book_descriptor(trade_layout layout, const book_kind& kind);

// The line fields a user may type into, in the order of line_cell; what a
// typed field does to its line.
const QStringList& typed_line_fields();
line_cell cell_of_field(const QString& field);

class trade_panel : public viewer_part {
    Q_OBJECT
public:
    trade_panel(viewer_window& window, std::shared_ptr<const trade_layout> layout);

    QCheckBox* tick(const QString& name) const { return check(name); }
    QTableWidget* lines_grid() const { return grid_; }
    QTableWidget* additions_grid() const { return additions_; }
    int column_of(const QString& field) const { return kit::column_index(layout_.columns, field); }
    std::vector<kit::field_row>& lines() { return lines_; }
    const trade_totals& totals() const { return totals_; }

    void show_document() override;
    // The display recalculation, as when a grid loses the focus.
    void recalculate();
    // A typed cell of the lines grid, as when the user leaves it.
    void type_cell(int row, int column, const QString& text);

private:
    bool typed(const QString& field) const;
    void fill_lines();
    void show_totals();
    sales_header header_of() const;

    viewer_window& window_;
    std::shared_ptr<const trade_layout> held_;
    const trade_layout& layout_;
    QTableWidget* grid_ = nullptr;
    QTableWidget* additions_ = nullptr;
    std::vector<kit::field_row> lines_;
    std::vector<kit::field_row> additions_rows_;
    std::map<QString, int> definitions_;
    item_facts facts_;
    trade_totals totals_;
    trade_display display_;
    bool filling_ = false;
};

trade_panel* trade_panel_of(viewer_window& window);

} // namespace kavon::viewers::trade
