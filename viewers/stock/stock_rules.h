#pragma once
// What the stock viewers show, decided without widgets: the receipt and
// issue viewers' differences as data, the header's captions, the lines
// grid's cells and which of its columns the settings show, the totals,
// and the typed amounts of a goods request and the production card's
// costs and boxes.
#include <QString>
#include <QStringList>
#include <vector>

#include "database/store/declared_store.h"
#include "kit/view/shown_declaration.h"
#include "kit/view/shown_view.h"
#include "viewers/frame/viewer_descriptor.h"

namespace kavon::viewers::stock {

// What sets the receipt viewer apart from the issue viewer.
struct stock_family {
    QString form;             // "stock_resid_view" / "stock_haval_view"
    QString caption;          // the window caption
    QString kind;             // the registry's kind
    int no_sanad = 0;         // 1 / 2
    QString layout_file;
    QString serial_caption;   // "شماره" / "شماره سند"
    QString dish_caption;     // the design caption of `dish`
    bool part_first = false;  // the hidden `part_first` column (the issue)
    bool trim_remarks = false;   // `attach` trimmed (the issue)
    bool scratch_grid = false;   // the receipt's grid takes scratch edits
    QStringList settings;     // the settings rows ensured
};
const stock_family& receipt_family();
const stock_family& issue_family();

namespace stock_texts {
inline const QString receipt_caption = QStringLiteral("اسناد وارده & انبارداري ");
inline const QString issue_caption = QStringLiteral("اسناد صادره & انبارداري");
inline const QString request_caption = QStringLiteral("تاييد درخواست كالا & انبارداري ");
inline const QString card_caption = QStringLiteral("كارت توليد & توليد");
} // namespace stock_texts

// The person's caption by the trimmed nature of the document.
QString person_caption(const stock_family& f, const QString& in_out);
// The trade document's caption by `no_kharid_forosh` (0: the invoice).
QString trade_caption(const stock_family& f, qint64 no_kharid_forosh);

// A stock viewer's declaration: its part over the frame, its own inner
// tabs and how it stands with no document.
using stock_view = kit::shown_declaration;
stock_view document_view(const stock_family& f);
stock_view request_view();
stock_view card_view();

// The receipt's or issue's lines grid: the columns by name in order (24 of
// the receipt, 25 of the issue), each shown by its settings switch (any
// value but 0 shows; the working columns never), the container columns
// captioned by the settings.
kit::shown_grid document_lines(const stock_family& f);
QStringList line_columns(const stock_family& f);
// The cells of a line in the order of line_columns.
QStringList line_cells(const stock_family& f, const kit::field_row& line);

// The lines' quantity total as "###,##0.0#"; no lines: "0".
QString quantity_total(const std::vector<kit::field_row>& lines, const QString& column = QStringLiteral("quantity"));
// A cell's amount as the receipt grid reads it ("#########.##", then a number).
double cell_amount(const QString& text);
// The total moved from `old_value` to `new_value`, as the receipt grid
// keeps it while a quantity is typed.
QString moved_total(const QString& total, const QString& old_value, const QString& new_value);

// An approved quantity as typed: Persian and Arabic-Indic digits read as
// digits, "," a grouping mark; what is not a number of one point at most
// is "0".
QString typed_amount(const QString& text);

} // namespace kavon::viewers::stock
