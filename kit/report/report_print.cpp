/*
 * Turns a report's declared columns into a printed register and shows it over the rows of a grid.
 * report_print_def builds the form definition, whose layout is made only when its function is
 * called; declare_report_prints hands such definitions to the registry with no screen at hand.
 * show_report_print works from a live screen: it finds the grid and its columns, sets the header
 * texts, binds a snapshot of the rows and opens the preview. The field names given to the layout
 * and those the texts are set by must agree, as must the format columns added to the rows and
 * those the print columns name.
 */
#include "kit/report/report_print.h"

#include <QComboBox>
#include <algorithm>

#include "kit/grid/data_grid.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

const QString amount_format = QStringLiteral("###,###");

// The result points into decl, so it is good only as long as decl lives. Without a main query the
// sheets are searched first, since one of them may bear the main grid's name; null means that no
// declared grid matches, whatever the case of the letters.
const std::vector<report_column>* columns_of(const report_decl& decl, const QString& grid)
{
    if (!decl.rows)
        for (const report_sheet& s : decl.sheets)
            if (grid.compare(s.grid, Qt::CaseInsensitive) == 0)
                return &s.columns;
    if (grid.compare(decl.main_grid, Qt::CaseInsensitive) == 0)
        return &decl.columns;
    for (const report_detail& d : decl.details)
        if (grid.compare(d.grid, Qt::CaseInsensitive) == 0)
            return &d.columns;
    return nullptr;
}

const std::vector<report_column>& printed_columns(const report_print& print, const std::vector<report_column>& grid)
{
    return print.columns.empty() ? grid : print.columns;
}

// The grid's rows with, for each quantity column, the column of its rows'
// formats beside them.
std::shared_ptr<const report_rows> rows_with_formats(QAbstractItemModel& model, const std::vector<report_column>& columns)
{
    auto rows = std::make_shared<report_rows>(report_rows::snapshot(model, Qt::EditRole));
    // Holds the snapshot's column index of each shown quantity column. The names below are added
    // under the same condition and in the same order, so the formats line up with them: five
    // columns, two of them quantities, make seven names and seven values a row.
    std::vector<int> per_row;
    for (const report_column& c : columns)
        if (c.shows == report_shows::quantity && !c.hidden)
            per_row.push_back(rows->column(c.name));
    if (per_row.empty())
        return rows;
    QStringList names = rows->column_names();
    for (const report_column& c : columns)
        if (c.shows == report_shows::quantity && !c.hidden)
            names << per_row_format_field(c.name);
    std::vector<QVariant> values;
    values.reserve(size_t(rows->row_count()) * size_t(names.size()));
    for (int r = 0; r < rows->row_count(); ++r) {
        for (int c = 0; c < rows->column_count(); ++c)
            values.push_back(rows->value(r, c));
        // A negative index still adds a format, made from an invalid value, so that every row
        // keeps as many values as there are names.
        for (int c : per_row)
            values.push_back(quantity_format(c < 0 ? QVariant() : rows->value(r, c)));
    }
    return std::make_shared<const report_rows>(names, std::move(values));
}

} // namespace

QString per_row_format_field(const QString& column)
{
    return column + QStringLiteral("_format");
}

std::vector<register_column> report_print_columns(const std::vector<report_column>& columns)
{
    std::vector<register_column> out;
    for (const report_column& c : columns) {
        if (c.hidden)
            continue;
        register_column p;
        p.caption = c.caption;
        p.field = c.name;
        // A column declared without a width prints 1500 wide before the columns are fitted.
        p.width = c.twips > 0 ? c.twips : 1500;
        switch (c.shows) {
        case report_shows::amount:
        case report_shows::absolute_amount:
            p.format = amount_format;
            p.total = true;
            break;
        case report_shows::quantity:
            // Each row's own format, whole or with decimals; the totals
            // keep decimals.
            p.format = QStringLiteral("###,###.##");
            p.format_field = per_row_format_field(c.name);
            p.total = true;
            break;
        case report_shows::cheque_state:
            // Codes 0 to 5 are mapped to their texts here, keyed by the code written as a number.
            for (int code = 0; code <= 5; ++code)
                p.texts.insert(QString::number(code), cheque_state_text(code));
            break;
        case report_shows::decimals:
            p.format = QStringLiteral("###,##0.0#");
            p.total = true;
            break;
        case report_shows::text:
        case report_shows::stored:
            break;
        }
        // A total declared on the column wins over the one its kind has just chosen, in either
        // direction: an amount can be kept out of the totals and a text column can be put in.
        if (c.total)
            p.total = *c.total;
        out.push_back(p);
    }
    return out;
}

print_form_def report_print_def(const report_print& print, const std::vector<report_column>& columns)
{
    print_form_def def;
    def.name = print.form;
    def.title_key = print.title_key;
    def.restyle = print.restyle;
    def.layout_file = print.layout_file;
    def.tag = print.tag;
    if (!print.standard_setup)
        skip_standard_setup(def);
    // The function owns copies of the print and its columns, because it may be called after the
    // arguments of report_print_def are gone.
    def.layout = [print, columns = printed_columns(print, columns)] {
        register_outline outline;
        outline.title = print.title;
        outline.columns = report_print_columns(columns);
        outline.table = print.table;
        outline.report_totals_every_page = true;
        fit_register_columns(outline);
        // A narrow grid still prints across the page: the echoes beside
        // the title keep their place.
        int wide = outline.left_edge + outline.row_number_width;
        for (const register_column& c : outline.columns)
            wide += c.width;
        // Taken after fit_register_columns has settled the widths: columns and margins of 8000
        // still give 10500, while 12000 stays 12000.
        outline.print_width = std::max(wide, 10500);
        // The echoes stand at the right edge of the print, their captions
        // outermost.
        const int label_left = outline.print_width - 1650, box_left = label_left - 1600;
        // At a width of 10500 the labels start at 8850 and the first box at 7250; the second box
        // starts at 5750 and, being 3000 wide, ends at 8750, just before its label.
        const int width = outline.print_width;
        if (!print.echoes.empty()) {
            // Two echoes a line, each box on the left of its label.
            const int first_top = 1500, step = 300, echo_label = width - 1800, echo_box = echo_label - 2100;
            // Echoes 0 and 1 stand at 1500, echoes 2 and 3 at 1800, and so on.
            const auto top_of = [&](size_t e) { return first_top + int(e / 2) * step; };
            // The second echo of a line is the first one moved left by half the width: at 10500
            // the labels start at 8700 and 3450, the boxes at 6600 and 1350.
            const auto left_of = [&](size_t e) { return e % 2 == 0 ? 0 : -width / 2; };
            // The boxes go into the outline before register_layout reads it; the labels can only
            // be added to the finished layout's header band afterwards.
            for (size_t e = 0; e < print.echoes.size(); ++e)
                outline.header_fields.push_back({print.echoes[e].field, echo_box + left_of(e), top_of(e), 2000});
            report_layout layout = register_layout(print.form, outline);
            if (report_band* header = layout.band(band_kind::page_header)) {
                for (size_t e = 0; e < print.echoes.size(); ++e)
                    header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label%1").arg(105 + e),
                                                           print.echoes[e].label, echo_label + left_of(e),
                                                           top_of(e), 1700, 285, text_align::right));
                // Adding one to the count puts the subtitle on the first line below the echoes:
                // three echoes fill the lines at 1500 and 1800, and index 4 gives 2100.
                if (!print.subtitle.isEmpty())
                    header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label120"), print.subtitle,
                                                           width / 2 - 2250, top_of(print.echoes.size() + 1), 4500, 285,
                                                           text_align::center));
            }
            return layout;
        }
        // show_report_print sets the header texts by these same names, chosen by the same flag;
        // change both together.
        const QString first = print.echo_dates ? QStringLiteral("mDATE1") : QStringLiteral("mGHARAR");
        const QString second = print.echo_dates ? QStringLiteral("mDATE2") : QStringLiteral("mPERSON");
        outline.header_fields = {{first, box_left, 1500, 1500}, {second, box_left - 1500, 1800, 3000}};
        report_layout layout = register_layout(print.form, outline);
        if (report_band* header = layout.band(band_kind::page_header)) {
            header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label105"), print.first_label,
                                                   label_left, 1500, 1500, 285, text_align::right));
            header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label106"), print.second_label,
                                                   label_left, 1800, 1500, 285, text_align::right));
            if (!print.subtitle.isEmpty())
                header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label107"), print.subtitle,
                                                       width / 2 - 2250, 2100, 4500, 285, text_align::center));
        }
        return layout;
    };
    return def;
}

void declare_report_prints(const report_decl& decl)
{
    // The registered function keeps a reference to the print and a pointer to its columns, both
    // inside decl, so decl must outlive the registry's use of them. A print whose grid is not
    // declared is left out.
    for (const report_print& p : decl.prints)
        if (const std::vector<report_column>* columns = columns_of(decl, p.grid))
            print_form_registry::instance().add_declared(p.form, [&p, columns] { return report_print_def(p, *columns); });
}

report_print_header report_print_header_of(const report_screen& screen, const report_print& print)
{
    if (print.echo_dates) {
        // A date box that is not found gives an empty text, not a failure.
        auto* from = screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"));
        auto* to = screen.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"));
        return {from ? from->date_text() : QString(), to ? to->date_text() : QString()};
    }
    // The selected row, read by field whatever the grid's column order.
    const QVariantMap row = screen.current_row();
    return {row.value(QStringLiteral("number")).toString().trimmed(),
            row.value(QStringLiteral("person_name")).toString().trimmed()};
}

std::vector<report_print_echo_text> report_print_echoes(const report_screen& screen, const report_print& print)
{
    std::vector<report_print_echo_text> out;
    for (const report_print::echo& e : print.echoes) {
        QString text;
        // An echo without a grid names a box of the screen. When neither a date box nor a list of
        // that name is found the text stays empty, but the field is still passed on, so the result
        // has one entry for each declared echo, in their order.
        if (e.grid.isEmpty()) {
            // A date box of the filters, else a list of the screen's own.
            if (auto* box = screen.panel() ? screen.panel()->box_as<persian_date_edit>(e.column) : nullptr)
                text = box->date_text();
            else if (auto* list = screen.findChild<QComboBox*>(e.column))
                text = list->currentText().trimmed();
        } else {
            text = screen.current_row_of(e.grid).value(e.column).toString().trimmed();
        }
        out.push_back({e.field, text});
    }
    return out;
}

QWidget* show_report_print(const report_screen& screen, const report_context& context, const report_print& print)
{
    data_grid* grid = screen.named_grid(print.grid);
    const std::vector<report_column>* columns = columns_of(screen.declaration(), print.grid);
    // The grid that decides whether there is anything to print may be another than the one
    // printed; by default it is the printed grid itself.
    data_grid* offering = print.offered_by.isEmpty() ? grid : screen.named_grid(print.offered_by);
    if (!grid || !columns || !grid->model() || !offering || offering->row_count() == 0)
        return nullptr;
    // Built from the same definition the registry uses. The form must have its texts and rows
    // before it is moved into the preview, which owns it from then on.
    auto form = std::make_unique<print_form>(report_print_def(print, *columns), context);
    if (!print.echoes.empty()) {
        for (const report_print_echo_text& e : report_print_echoes(screen, print))
            form->set_text(e.field, e.text);
    } else {
        const report_print_header header = report_print_header_of(screen, print);
        form->set_text(print.echo_dates ? QStringLiteral("mDATE1") : QStringLiteral("mGHARAR"), header.first);
        form->set_text(print.echo_dates ? QStringLiteral("mDATE2") : QStringLiteral("mPERSON"), header.second);
    }
    // The values themselves: the layout formats them, signs kept.
    form->bind_rows(rows_with_formats(*grid->model(), printed_columns(print, *columns)));
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

} // namespace kavon::kit
