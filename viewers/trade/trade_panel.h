#pragma once
// The viewer's own part of every trade viewer, declared by a layout over
// the kit's read-only view: the
// header boxes with their captions and link buttons, the marks, the lines
// grid with its columns' display formats and on-screen arithmetic, the
// additions grid, the totals and the viewer's inner pages. What the
// settings rows and the document decide (captions, hidden, locked and
// wide columns, the boxes' texts) comes from the layout's functions.
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "kit/fields/field_decl.h"
#include "kit/view/shown_view.h"
#include "viewers/frame/viewer_descriptor.h"
#include "viewers/frame/viewer_part.h"
#include "viewers/trade/trade_lines.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kavon::viewers {
class viewer_window;
class viewer_rules;
}

namespace kavon::viewers::trade {

// A line column: its field under its caption, in its display pattern
// (empty: the text), 0 shown empty when `blank_at_zero`, shown by the
// settings switch `shown_by` ("-": a working column, never shown).
kit::shown_column line_column(const char* field, const char* caption, const char* format = "", bool blank_at_zero = false,
                              const char* shown_by = "");
// The invoices' line columns in the order their grids show them, but those
// `left_out`; the unit price in `fee_format` (empty: whole rials).
std::vector<kit::shown_column> invoice_line_columns(const QStringList& left_out, const QString& fee_format = {});

// A box of the header or of a page with the caption beside it; a caption
// the settings or the document set is named (`caption_name`); the link
// button `link` beside it; a list box's own text `list`, shown while it
// holds nothing.
kit::shown_part header_box(const char* name, const char* caption = "", const char* caption_name = "", const char* link = "",
                           const char* list = "");
// The viewer's inner pages: the remarks, the additions grid, or boxes three
// to a row with ticks (name, caption) and the frame's flag boxes below them.
kit::shown_part remarks_page(const QString& title);
kit::shown_part additions_page(const QString& title);
kit::shown_part boxes_page(const QString& title, std::vector<kit::shown_part> boxes,
                           std::vector<std::pair<const char*, const char*>> ticks = {}, const QStringList& flags = {});

// What the settings and the document decide of the display.
struct trade_display {
    std::map<QString, QString> captions;       // of labels and ticks, by name
    QStringList hidden;                        // the lines grid's hidden fields
    QStringList locked;                        // fields that take no typing
    std::map<QString, int> widths;             // fields' widths in pixels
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
    std::vector<kit::shown_part> header;       // header_box, three to a row
    QStringList hidden_boxes;                  // held, not shown (codes; their columns by party_column)
    std::vector<std::pair<const char*, const char*>> marks;   // ticks shown beside the header
    bool final_mark = true;                    // the button that shows whether the document is final
    std::vector<kit::shown_part> pages;
    std::vector<std::pair<const char*, const char*>> totals;  // label name, caption
    QStringList editable;                      // fields that take typing (unless locked)
    bool look_up_price = true;                 // a typed quantity looks the unit price up
    std::function<trade_display(const viewer_rules& rules, const viewer_document& doc)> display;
    // The texts of the boxes their columns do not say (a document not
    // found: all of them) and the states of the ticks no column says.
    std::function<void(const viewer_document& doc, std::map<QString, QString>& boxes, std::map<QString, bool>& ticks)> fill;
    bool returned = false;                     // the lines' quantities and amounts shown with their signs turned
};

// The header column of a party, warehouse or centre box (the date and
// serial too), trimmed but the date; empty: none.
QString party_column(const QString& box);

// The line fields a user may type into, in the order of line_cell; what a
// typed field does to its line.
const QStringList& typed_line_fields();
line_cell cell_of_field(const QString& field);

class trade_panel : public viewer_part {
    Q_OBJECT
public:
    trade_panel(viewer_window& window, const trade_layout& layout);

    QCheckBox* tick(const QString& name) const { return check(name); }
    QTableWidget* lines_grid() const { return grid_; }
    QTableWidget* additions_grid() const { return additions_; }
    int column_of(const QString& field) const;
    std::vector<kit::field_row>& lines() { return lines_; }
    std::vector<kit::field_row>& additions() { return additions_rows_; }
    const trade_totals& totals() const { return totals_; }
    const trade_display& display() const { return display_; }

    void show_document() override;
    // The display recalculation, as when a grid loses the focus.
    void recalculate();
    // A typed cell of the lines grid, as when the user leaves it.
    void type_cell(int row, int column, const QString& text);

private:
    void fill_lines();
    void fill_line(int row);
    void show_totals();
    sales_header header_of() const;

    viewer_window& window_;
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
