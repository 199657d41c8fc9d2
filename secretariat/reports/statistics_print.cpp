/*
 * Turns a counted statistic into a printed register. The declaration supplies the form name, key
 * column and grouping; the layout built from them is wrapped in a print form definition, and the
 * form is bound to the model behind the screen's grid. The dates reach the page through the header
 * fields mdate1 and mdate2, so layout and form must use the same names.
 */
#include "secretariat/reports/statistics_print.h"

#include "kit/grid/data_grid.h"
#include "secretariat/reports/statistics_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_windows.h"

namespace kavon::secretariat::reports {

namespace {

constexpr int print_width = 10350;

// Builds one summed count column. The field is read as Latin-1 and the caption as UTF-8, so
// Persian text belongs only in the caption.
register_column count_column(const char* caption, const char* field)
{
    register_column c;
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromLatin1(field);
    c.width = 1500;
    c.align = text_align::center;
    c.format = QStringLiteral("###,###");
    c.total = true;
    return c;
}

} // namespace

report_layout statistic_layout(const statistic_decl& decl)
{
    register_outline outline;
    register_column key;
    key.caption = decl.print_caption;
    key.field = decl.key_field;
    key.width = 3538;
    // The count fields repeat the names statistic_model::headerData gives its columns. The widths
    // add up to 3538 + 4 * 1500 = 9538, which from the left edge of 150 ends at 9688, inside
    // print_width.
    outline.columns = {key, count_column("نامه هاي وارده", "in_nameh"), count_column("نامه هاي صادره", "out_nameh"),
                       count_column("نامه هاي داخلي", "int_nameh"), count_column("جمع", "sum_nameh")};
    outline.print_width = print_width;
    outline.left_edge = 150;
    outline.detail_height = decl.grouping == statistic_grouping::kinds ? 315 : 345;
    outline.report_totals_every_page = true;
    outline.header_fields = {{QStringLiteral("mdate1"), 7900, 1800, 1141},
                             {QStringLiteral("mdate2"), 7900, 2100, 1141}};
    report_layout layout = register_layout(decl.print_form, outline);
    if (report_band* header = layout.band(band_kind::page_header)) {
        // The labels stand just past the dates: those end at 7900 + 1141 = 9041, the labels start
        // at 9060.
        header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label4"),
                                               QStringLiteral(": از تاريخ ثبت"), 9060, 1800, 1100, 285));
        header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label2"),
                                               QStringLiteral(": تا تاريخ ثبت"), 9060, 2100, 1100, 285));
    }
    return layout;
}

print_form_def statistic_print_def(const statistic_decl& decl)
{
    print_form_def def;
    def.name = decl.print_form;
    // The lambda holds a reference, so the declaration must live as long as the layout can be
    // asked for.
    def.layout = [&decl] { return statistic_layout(decl); };
    def.title_key = decl.form_name;
    return def;
}

std::unique_ptr<print_form> statistic_print_form(const statistics_screen& screen, const report_context& context)
{
    QAbstractItemModel* rows = screen.grid()->model();
    if (!rows || rows->rowCount() == 0)
        return nullptr;
    auto form = std::make_unique<print_form>(statistic_print_def(screen.declaration()), context);
    form->set_text(QStringLiteral("mdate1"), screen.from_date()->date_text());
    form->set_text(QStringLiteral("mdate2"), screen.to_date()->date_text());
    // The counts as numbers (the grid shows a zero empty), in the grid's order.
    form->bind_rows(*rows, Qt::EditRole);
    return form;
}

QWidget* show_statistic_print(const statistics_screen& screen, const report_context& context)
{
    return show_preview(statistic_print_form(screen, context));
}

} // namespace kavon::secretariat::reports
