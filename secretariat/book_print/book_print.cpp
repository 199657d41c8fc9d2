/*
 * Turns a book_print_decl into a printable report. The layout side lets register_layout build a
 * standard register from the declaration and then moves, adds and resizes controls in its header,
 * detail and footer bands. The data side reads the header texts from the screen's widgets and
 * takes the rows from the letter grid's model. Both meet in book_print_form, which hands the
 * definition, the model and the texts to listed_print_form. Field, column and widget names are
 * matched here without regard to case.
 */
#include "secretariat/book_print/book_print.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>

#include "kit/grid/screen_view.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/listed_print.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"

namespace kavon::secretariat {

namespace {

constexpr int row_number_width = book_row_number_width;
constexpr int left_margin = book_margin;
const QString header_font = QStringLiteral("MS Dialog");

// Where the row number stands when the columns are placed: right of the
// first column, with the gap the table leaves between its columns.
int row_number_left(const book_print_decl& decl)
{
    // -1 also tells book_print_layout that the columns are packed, in which case it leaves the
    // horizontal places register_layout gave them.
    if (decl.columns.empty() || decl.columns.front().left < 0)
        return -1;
    const print_column& first = decl.columns.front();
    int gap = 10;
    // Columns run right to left, so the second one ends where the gap begins. With a first column
    // at 13083, 800 wide, and a second at 11573, 1500 wide, the gap is 13083 - 13073 = 10 and the
    // row number stands at 13893.
    if (decl.columns.size() > 1 && decl.columns[1].left >= 0)
        gap = first.left - (decl.columns[1].left + decl.columns[1].width);
    return first.left + first.width + gap;
}

// Moves a control and optionally resizes it: a negative top, width or height keeps the present
// value, while left is always written. A null control is ignored, so callers can pass the result
// of a lookup by name directly.
void place(report_control* c, int left, int top = -1, int width = -1, int height = -1)
{
    if (!c)
        return;
    c->left = left;
    if (top >= 0)
        c->top = top;
    if (width >= 0)
        c->width = width;
    if (height >= 0)
        c->height = height;
}

// Compares names itself because Qt's lookup by object name is case sensitive. The search covers
// descendants at every depth, and the first match wins.
QWidget* named_child(QWidget* screen, const QString& name)
{
    if (!screen)
        return nullptr;
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// A box's text as the user sees it: a date box with its empty mask.
QString box_text(QWidget* box)
{
    // The date box is tried first so that its own date_text() is used, whatever widget it is built
    // on.
    if (auto* date = qobject_cast<persian_date_edit*>(box))
        return date->date_text();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->displayText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(box))
        return label->text();
    // Any other widget is read through its "text" property; a widget without one, or a null box,
    // yields an empty string.
    return box ? box->property("text").toString() : QString();
}

// The column of a model named `name` (its print name, its own name or its
// caption, case ignored); -1 when none is.
int named_column(const QAbstractItemModel& model, const QString& name)
{
    // The role is the outer loop, so a print name found in a late column beats a caption found in
    // an early one.
    for (const int role : {column_name_role, int(Qt::UserRole), int(Qt::DisplayRole)})
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal, role).toString().compare(name, Qt::CaseInsensitive) == 0)
                return c;
    return -1;
}

// A column of the key list's current row (its first row when none is
// current), blanks trimmed.
QString key_text(const kit::screen_view& screen, const QString& key_list, const screen_text& text)
{
    QTableView* keys = screen.table(key_list);
    QAbstractItemModel* model = keys ? keys->model() : nullptr;
    if (!model || model->rowCount() == 0)
        return {};
    const int row = keys->currentIndex().isValid() ? keys->currentIndex().row() : 0;
    // The name is tried first; key_position serves when no name is given or no column bears it. A
    // position outside the model ends in an empty text.
    int column = text.control.isEmpty() ? -1 : named_column(*model, text.control);
    if (column < 0)
        column = text.key_position;
    if (column < 0 || column >= model->columnCount())
        return {};
    return model->index(row, column).data().toString().trimmed();
}

// Finds one header text by falling through its sources: the screen's "print_header" map, then the
// declared source. A key source returns what the key list gives, even when empty, whereas a combo
// without a text falls on to the box of the same name.
QString screen_value(const kit::screen_view& screen, const book_print_decl& decl, const screen_text& text)
{
    // A screen may hand its header texts over as they print (field -> text).
    if (QWidget* w = screen.widget()) {
        // An entry in the map wins even when its text is empty, because only the key is tested.
        const QVariantMap given = w->property("print_header").toMap();
        for (auto it = given.constBegin(); it != given.constEnd(); ++it)
            if (it.key().compare(text.field, Qt::CaseInsensitive) == 0)
                return it.value().toString();
    }
    switch (text.from) {
    case screen_text::source::key:
        return key_text(screen, decl.key_list, text);
    case screen_text::source::combo:
        if (const auto combo = screen.combo_text(text.control))
            return *combo;
        break;
    case screen_text::source::box:
        break;
    }
    return box_text(named_child(screen.widget(), text.control));
}

} // namespace

// Works in two passes. The outline must be complete, print width included, before register_layout
// runs; the places the outline does not carry are then set on the finished bands. Each band and
// named control is looked up and skipped when absent.
report_layout book_print_layout(const book_print_decl& decl)
{
    register_outline outline;
    outline.title = decl.title;
    outline.left_edge = left_margin;
    outline.row_number_width = row_number_width;
    outline.detail_height = decl.detail_height;
    outline.header_height = decl.header_height;
    for (const print_column& c : decl.columns)
        outline.columns.push_back({c.caption, c.field, c.width});
    for (const screen_text& t : decl.texts)
        outline.header_fields.push_back({t.field, t.left, t.top, t.width, t.height});

    // Columns placed by the table: the row number right of the first one,
    // the print as wide as the columns and the margin on either side.
    const int radif_left = row_number_left(decl);
    if (radif_left >= 0) {
        int lowest = radif_left;
        // A packed column has no place of its own, so it leaves the minimum as it was.
        for (const print_column& c : decl.columns)
            lowest = std::min(lowest, c.left < 0 ? lowest : c.left);
        // The leftmost column's left serves as the margin on both sides: with the row number at
        // 13893 and the lowest column at 140, the width is 13893 + 436 + 140 = 14469.
        outline.print_width = radif_left + row_number_width + lowest;
    }
    report_layout layout = register_layout(decl.form, outline);

    report_band* header = layout.band(band_kind::page_header);
    report_band* detail = layout.band(band_kind::detail);
    if (radif_left >= 0 && header && detail) {
        // Index 0 is the row number and the columns follow in declaration order, so entry i pairs
        // with detail control i and header caption i + 1. This relies on register_layout adding
        // the detail controls in that same order.
        std::vector<int> lefts{radif_left};
        for (const print_column& c : decl.columns)
            lefts.push_back(c.left);
        for (std::size_t i = 0; i < lefts.size() && i < detail->controls.size(); ++i) {
            if (lefts[i] < 0)
                continue;
            // Caption and value get the same left, which keeps each heading over its column.
            detail->controls[i].left = lefts[i];
            place(header->control(QStringLiteral("caption%1").arg(i + 1)), lefts[i]);
        }
    }

    if (header) {
        const print_places& p = decl.places;
        // The company place also switches the two controls below it: with 0, "daftar" and
        // "date_time" stay where the register put them.
        if (p.company_left > 0) {
            for (const char* line : {"company_name1", "company_name2", "company_name3"})
                place(header->control(QLatin1String(line)), p.company_left);
            place(header->control(QStringLiteral("daftar")), 660, 1800, 1280, 285);
            place(header->control(QStringLiteral("date_time")), 220, 2100, 2267, 285);
        }
        if (p.title_left > 0)
            place(header->control(QStringLiteral("Label11")), p.title_left, 1125, 3540, 420);
        for (const screen_text& t : decl.texts) {
            if (t.label.isEmpty())
                continue;
            // The label starts where the text ends, on its right: a text at 11700, 1200 wide, has
            // its label at 12900.
            report_control label = placed_text(control_kind::label, QStringLiteral("label_") + t.field, t.label,
                                               t.left + t.width, t.top, t.label_width, t.height, text_align::right);
            label.font.family = header_font;
            label.font.size = 8;
            header->controls.push_back(label);
        }
        if (!decl.marker.isEmpty()) {
            report_control marker = placed_text(control_kind::label, QStringLiteral("Label109"), decl.marker, 2600,
                                                1950, 2200, 285, text_align::center);
            marker.font.family = header_font;
            marker.font.size = 8;
            marker.font.bold = true;
            header->controls.push_back(marker);
        }
    }

    if (report_band* footer = layout.band(band_kind::page_footer)) {
        footer->height = decl.footer_height;
        const char* items[] = {"Page", "PageNum1", "from", "pagenum2"};
        for (std::size_t i = 0; i < 4; ++i) {
            report_control* c = footer->control(QLatin1String(items[i]));
            if (!c)
                continue;
            // Zero means keep the place for a left, but for the top only a negative value does,
            // since 0 is a usable top.
            if (decl.places.footer_lefts[i] > 0)
                c->left = decl.places.footer_lefts[i];
            if (decl.places.footer_top >= 0)
                c->top = decl.places.footer_top;
            // Limits the height to the room left below the control's top, though the limit never
            // drops under 285. A footer of 510 with the control at 135 allows 375; one of 315
            // would leave 180, so 285 applies.
            c->height = std::min(c->height, std::max(285, decl.footer_height - c->top));
        }
    }
    return layout;
}

// Counts no gaps and no right margin, only the margin, the row number and the column widths: two
// columns of 800 and 1500 give 140 + 436 + 2300 = 2876.
int book_print_width(const std::vector<print_column>& columns)
{
    int width = book_margin + book_row_number_width;
    for (const print_column& c : columns)
        width += c.width;
    return width;
}

screen_text box_header(const QString& field, const QString& label, int left, int top, int width, int label_width)
{
    // The text of the box of the same name.
    return screen_text{.field = field, .label = label, .control = field, .left = left, .top = top, .width = width,
                       .label_width = label_width};
}

print_form_def book_print_def(const book_print_decl& decl)
{
    print_form_def def;
    def.name = decl.form;
    // The lambda holds its own copy of the declaration, so the definition stays usable after the
    // caller's declaration is gone.
    def.layout = [decl] { return book_print_layout(decl); };
    def.title_key = decl.title_key;
    return def;
}

std::unique_ptr<print_form> book_print_form(const book_print_decl& decl, const kit::screen_view& screen,
                                            const report_context& context)
{
    QTableView* grid = screen.table(decl.grid);
    print_texts texts;
    // The texts are read from the screen at this moment; later edits on the screen do not reach
    // this form.
    for (const screen_text& t : decl.texts)
        texts.emplace_back(t.field, screen_value(screen, decl, t));
    // A missing grid is passed on as a null model.
    return listed_print_form(book_print_def(decl), context, grid ? grid->model() : nullptr, texts);
}

QWidget* show_book_print(const book_print_decl& decl, const kit::screen_view& screen, const report_context& context)
{
    return show_preview(book_print_form(decl, screen, context));
}

// Returns pointers to the entries of the two tables, books first, and copies no declaration. They
// hold as long as those tables stay in place.
std::vector<const book_print_decl*> automation_book_and_cardex_prints()
{
    std::vector<const book_print_decl*> all;
    for (const book_print_decl& d : automation_book_prints())
        all.push_back(&d);
    for (const book_print_decl& d : automation_cardex_prints())
        all.push_back(&d);
    return all;
}

} // namespace kavon::secretariat
