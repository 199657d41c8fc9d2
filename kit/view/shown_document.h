#pragma once
// A business document shown read-only in the shape most of them share,
// declared as data over the shown view: its header's captioned boxes on a
// grid of cells (rows of a table, one a box), a row of marks, its lines in a grid that takes the room left (columns as
// rows of a table too), a row of totals, and pages of boxes for its inner
// tabs. What a document and its settings decide of it (captions, hidden,
// locked and wide columns) is said in a shown_display and put on the view
// by one call.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "kit/view/shown_boxes.h"
#include "kit/view/shown_view.h"

namespace kavon::kit {

// A lines grid's column as a row of a declaration: its field under its
// caption in its display pattern (empty: the text), 0 shown empty when
// `blank_at_zero`, shown by the settings switch `shown_by` ("-": a working
// column, never shown) and captioned by the settings column `caption_by`
// (empty: its own caption); its text made from the value by `how` (none:
// as above), read from the row's field `from` (empty: `field`).
struct shown_column_row {
    const char* field;
    const char* caption;
    const char* format = "";
    bool blank_at_zero = false;
    const char* shown_by = "";
    const char* caption_by = "";
    QString (*how)(const QVariant& value) = nullptr;
    const char* from = "";
};
shown_column column_of_row(const shown_column_row& row);
std::vector<shown_column> columns_of_rows(const std::vector<shown_column_row>& rows);
// The position of `field` among `columns`; -1: none.
int column_index(const std::vector<shown_column>& columns, const QString& field);

// A name with its caption: a mark, a total's label.
using named_text = std::pair<const char*, const char*>;

// The document's layout on its first page, top to bottom.
struct shown_document {
    std::vector<shown_part> header;   // per_row to a row
    int per_row = 3;
    std::vector<shown_part> marks;    // side by side under the header
    shown_grid lines;
    std::vector<named_text> totals;   // label name, caption (none: the label alone)
};
shown_part document_part(shown_document document);

// A page of `boxes` per_row to a row, with the parts of `below` side by
// side on the row under them, which takes the room left.
shown_part boxes_page(const QString& title, std::vector<shown_part> boxes, std::vector<shown_part> below = {},
                      int per_row = 3);

// Every box of `parts` (and of their parts) declared without a column,
// handed to `bind` to say its column and format.
void bind_unbound(std::vector<shown_part>& parts, const std::function<void(field_decl& field)>& bind);

// What a document and its settings decide of its view.
struct shown_display {
    std::map<QString, QString> captions;   // of labels and check boxes, by name
    QStringList hidden;                    // the lines grid's hidden fields
    QStringList locked;                    // fields that take no typing
    std::map<QString, int> widths;         // fields' widths in pixels
};
// `captions` on the labels and check boxes of `view` they name.
void show_captions(shown_view& view, const std::map<QString, QString>& captions);
// The fields' `widths` on `grid` of `columns`.
void show_widths(QTableWidget* grid, const std::vector<shown_column>& columns, const std::map<QString, int>& widths);

// Row `row` of `grid` filled from `line`, a cell per column; a cell takes
// typing where `typed` says of its field.
void fill_grid_row(QTableWidget* grid, int row, const std::vector<shown_column>& columns, const field_row& line,
                   const std::function<bool(const QString& field)>& typed);
// Every row of `grid` so filled from `lines`, the current cell kept.
void fill_grid_rows(QTableWidget* grid, const std::vector<shown_column>& columns, const std::vector<field_row>& lines,
                    const std::function<bool(const QString& field)>& typed);

// The boxes of `view` that `texts` names showing their texts, and the
// check boxes `ticks` names ticked as it says where `found` (unticked
// where not).
void show_texts(shown_view& view, const std::map<QString, QString>& texts, const std::map<QString, bool>& ticks,
                bool found);

// The total label `name` of `view` showing `text`, drawn red where `red`
// holds true, blue where false, as it was where unset.
void show_total(shown_view& view, const QString& name, const QString& text, std::optional<bool> red = std::nullopt);

} // namespace kavon::kit
