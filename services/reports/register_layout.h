#pragma once
#include <QMap>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
#include <vector>

#include "services/reports/report_layout.h"

namespace kavon {

// The standard layout of a register print: the company lines, title, logo,
// fiscal year and print time in the page header over a row of column
// captions; one bordered cell per column in the detail; the page number in
// the footer; totals where columns ask for them. Columns run from the right
// in the order given, the row number first. Measures in twips. The fixed
// parts are the built-in layout `layouts/register.rpx`; the columns, their
// captions and totals are laid out from the outline.
// The printable width of the page a register prints on unless its settings
// say otherwise: a landscape A4 sheet within the default margins.
constexpr int standard_page_room = 16838 - 2 * 150;

struct register_column {
    QString caption;
    QString field;                        // bound column
    int width = 1500;
    text_align align = text_align::right;
    QString format{};                     // "###,###"
    bool total = false;                   // page and report totals under it
    QString format_field{};               // a column holding each row's own format (blank: `format`)
    QMap<QString, QString> texts{};       // a stored code -> the text printed for it
    // The type of what the column shows where the outline's table does not
    // declare its field ("bigint" for a computed amount); empty: the
    // table's, else a number column holds a 64-bit amount.
    QString holds{};
};

struct header_field {                     // a text the calling screen fills
    QString name;                         // "Text1"
    int left = 0, top = 0, width = 0, height = 285;
    text_align align = text_align::right;
};

struct register_outline {
    QString title;                        // the built-in title ("ليست اشخاص حقيقي")
    std::vector<register_column> columns;
    int print_width = 0;                  // 0: the columns' width and the left edge
    int left_edge = 150;                  // where the leftmost column starts
    int row_number_width = 436;           // 0: no row-number column
    int detail_height = 350;
    int header_height = 2715;
    std::vector<header_field> header_fields;
    bool page_totals = true;              // "جمع صفحه" when a column has a total
    bool report_totals = true;            // "جمع گزارش" when a column has a total
    // Where "جمع گزارش" stands: false, once after the last row; true, at the
    // foot of every page under "جمع صفحه", what the rows printed so far add
    // up to (on the last page the total of every row).
    bool report_totals_every_page = false;
    // The running total of each total column carried from page to page: at
    // the foot of every page what the rows so far add up to, at the head of
    // every page (under the captions) what the pages before carried forward.
    bool carried_totals = false;
    QString carried_in = QStringLiteral("نقل از صفحه قبل");
    QString carried_out = QStringLiteral("نقل به صفحه بعد");
    QString group_field;                  // a group band per value of this column (optional)
    // The declared table whose columns the rows show: each column is laid
    // out for the widest value its declared type holds (empty: none).
    QString table{};
    QString header_font = QStringLiteral("MS Dialog");
    QString detail_font = QStringLiteral("MS Sans Serif");
    // The width the paper holds between its margins (twips): the columns
    // are fitted within it, so that the page is printed at its own size.
    int page_room = standard_page_room;
    bool fitted = false;                  // the columns already stand as fit_register_columns leaves them
};

// The columns are first brought to the widths fit_register_columns gives.
report_layout register_layout(const QString& name, const register_outline& decl);

// Brings the columns to widths at which nothing is cut and the page prints
// at its own size. First every column widens to what it holds at the
// detail's own size: a number column its widest figure (a 64-bit amount
// unless declared narrower, negative, in its format; its sum alike), a
// code (a declared text of at most `code_length` characters) as many of
// the widest glyph, every column its caption at the caption's size. Where
// that is wider than `page_room` (a print declared wider is brought within
// it too), the figures first give up what they were declared wider than
// their widest figure. Columns declared within the page then keep their
// texts' widths and their figures shrink, all to one size, to what the
// room leaves (a figure of everyday length stands at its own size in the
// width it was declared with). Columns declared wider than the page give
// way texts first: every column that is no figure runs onto more lines in
// its cell (the row growing), the widest ones narrowed first, down to
// their captions; only then do the figures shrink. Only where even that is
// too wide are the captions printed smaller, down to the least size. The
// columns before the first summed one keep room for the totals rows'
// labels at their own size. Widths are left as they are where no window
// system measures fonts.
void fit_register_columns(register_outline& decl);
constexpr int code_length = 20;

// The type a register column holds: its own, else its outline table's
// declaration of its field, else empty.
QString held_type(const register_outline& decl, const register_column& column);

// The widest value a column of `type` (as declared: "bigint",
// "numeric(15,2)", "varchar(20)") holds: a number type's largest figure,
// negative where it takes a sign; a text type's length in the widest glyph
// of the report fonts; invalid for a type of no bound (varchar(max),
// image) or no type.
QVariant widest_value(const QString& type);

// The letter, digit or mark printed widest in the report fonts (plain or
// bold, standing alone or joined to its like): what a code or a text of
// the widest value is made of.
QChar widest_glyph();

// Whether a register column prints a figure (its format has digits).
bool figure_column(const register_column& column);

// Column widths brought within `room`: the widest columns give up their
// excess first, so a narrow column (a date, a number) keeps the width that
// shows its values whole while a wide text column is narrowed; only when
// equal shares cannot hold them do all columns share the room equally.
// Widths that already fit are returned unchanged.
std::vector<int> fit_column_widths(std::vector<int> widths, int room);

// The width (twips) each of `columns` needs to show the widest of its texts
// in `rows` (Qt::DisplayRole) whole in the register's detail font, the
// cell's padding included.
std::vector<int> detail_text_widths(const register_outline& decl, const QAbstractItemModel& rows,
                                    const std::vector<int>& columns);

} // namespace kavon
